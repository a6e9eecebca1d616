/*
 * Exercises DelegateFactory from both sides: from C++ through CreateDelegate, RemoveDelegate and
 * ToDelegate, and from scripts through the constructors and the + and - operators. A callback is a
 * list of entries, and an entry made by CreateDelegate over a Lua function points to an adapter
 * that is shared by requests for the same type, function, self and form. The tests compare adapter
 * pointers to see that sharing, then drop callbacks and collect to see that adapters and registry
 * references go away with their last holder.
 */
#include <string>

#include "BridgeFixture.h"

using namespace script;
using script::test::Bridge;

namespace {
// A callback type that no row declares.
using Unlisted = Delegate<void(), DelegateRow<250>>;

// Gives the adapter's address, so two callbacks can be tested for sharing one object and not
// merely for being equal. The index must be below d.size().
const DelegateAdapter* AdapterOf(const Lang_Action_int& d, std::size_t i = 0) { return d.entry(i).adapter; }
}  // namespace

TEST_F(Bridge, TypeOutsideTheTableIsNotRegistered) {
  // The missing function is tried too: an unknown type must be refused before the do-nothing
  // callback is considered.
  for (const LuaFunction& f : {Fn("record"), LuaFunction()}) {
    try {
      DelegateFactory::CreateDelegate(typeid(Unlisted), f);
      ADD_FAILURE() << "created";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.message().rfind("Delegate ", 0), 0u) << e.message();
      EXPECT_NE(e.message().find("250"), std::string::npos) << e.message();
      // " not register" is 13 characters long, so this compares the very end of the message; the
      // row number 250 stands somewhere before it.
      EXPECT_EQ(e.message().substr(e.message().size() - 13), " not register");
    }
  }
  // A refused type must leave no adapter recorded in the state.
  EXPECT_EQ(state.adapters().size(), 0u);
}

TEST_F(Bridge, RegistryHoldsEveryRowOnceAndRegisteringAgainRefills) {
  const std::size_t rows = DelegateFactory::RegisteredCount();
  EXPECT_EQ(rows, DelegateFactory::RowCount());
  EXPECT_EQ(rows, 128u);  // the rows whose host types exist (docs/ARCHITECTURE.md, Callback types)
  // Registering twice must replace the rows and not append to them, so the count stays the same.
  DelegateFactory::Register();
  EXPECT_EQ(DelegateFactory::RegisteredCount(), rows);
  EXPECT_TRUE(DelegateFactory::IsRegistered(typeid(Tebrix_NotificationToLua_DelegateOnPause)));
  EXPECT_EQ(DelegateFactory::DisplayName<Tarnel_Simplifier_ProgressDelegate>(), "Tarnel.Simplifier.ProgressDelegate");
  EXPECT_EQ(DelegateFactory::DisplayName<Tebrix_CSFunction>(), "Tebrix_CSFunction");
}

TEST_F(Bridge, MissingFunctionGivesTheSharedDoNothingInBothFormsAndRecordsNothing) {
  // Taken by reference, as the one shared instance that the later results are compared with.
  const auto& shared = DelegateFactory::DoNothing<Lang_Action_int>();
  EXPECT_TRUE(DelegateFactory::CreateDelegate<Lang_Action_int>(LuaFunction()) == shared);
  EXPECT_TRUE(DelegateFactory::CreateDelegate<Lang_Action_int>(LuaFunction(), Table("{}")) == shared);
  // The typeid overload returns a type-erased callback, and As brings it back to its static type
  // before the comparison.
  EXPECT_TRUE(DelegateFactory::CreateDelegate(typeid(Lang_Action_int), LuaFunction()).As<Lang_Action_int>() == shared);
  EXPECT_TRUE(DelegateFactory::CreateDelegate(typeid(Lang_Action_int), LuaFunction(), LuaTable()).As<Lang_Action_int>() ==
              shared);
  // The shared callback has an entry, but no adapter behind it. It is therefore not an empty
  // callback and can be called, whereas calling an empty one throws std::bad_function_call.
  EXPECT_EQ(shared.entry(0).adapter, nullptr);
  EXPECT_EQ(state.adapters().size(), 0u);
  shared(1);
  EXPECT_TRUE(DelegateFactory::CreateDelegate(typeid(Lang_Action_int), Fn("record")).type() == typeid(Lang_Action_int));
}

TEST_F(Bridge, OneAdapterPerTypeFunctionSelfAndForm) {
  const LuaFunction f = Fn("record");
  const LuaTable a = Table("{}");
  const LuaTable b = Table("{}");
  // Four different requests over one function: no self, table a, table b, and the self form with
  // an absent table. The first and the last differ only in form, and need separate adapters
  // because the last passes a leading nil.
  const Lang_Action_int forms[] = {
      DelegateFactory::CreateDelegate<Lang_Action_int>(f),
      DelegateFactory::CreateDelegate<Lang_Action_int>(f, a),
      DelegateFactory::CreateDelegate<Lang_Action_int>(f, b),
      DelegateFactory::CreateDelegate<Lang_Action_int>(f, LuaTable()),
  };
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(AdapterOf(forms[i]), AdapterOf(forms[j])) << i << " " << j;
  const auto again = DelegateFactory::CreateDelegate<Lang_Action_int>(f);
  EXPECT_EQ(AdapterOf(again), AdapterOf(forms[0]));
  EXPECT_TRUE(again == forms[0]);
  EXPECT_EQ(AdapterOf(DelegateFactory::CreateDelegate<Lang_Action_int>(f, a)), AdapterOf(forms[1]));
  // The two repeated requests above reused their adapters, so four are recorded and not six.
  EXPECT_EQ(state.adapters().size(), 4u);
}

// The same function may serve callback types of different shapes: each gets its own adapter.
TEST_F(Bridge, OneFunctionServesTypesOfDifferentShapes) {
  const LuaFunction f = Fn("record");
  const auto none = DelegateFactory::CreateDelegate<Lang_Action>(f);
  const auto one = DelegateFactory::CreateDelegate<Lang_Action_int>(f);
  none();
  EXPECT_EQ(Got(), "0:");
  one(9);
  EXPECT_EQ(Got(), "1:9");
}

TEST_F(Bridge, RemoveDelegateTakesOutOneEntry) {
  const LuaFunction f = Fn("record");
  const LuaFunction g = Fn("function() end");
  const LuaTable self = Table("S");
  const auto withSelf = DelegateFactory::CreateDelegate<Lang_Action_int>(f, self);
  const auto plain = DelegateFactory::CreateDelegate<Lang_Action_int>(f);
  const auto other = DelegateFactory::CreateDelegate<Lang_Action_int>(g);
  // f occurs at index 0 with self and at index 2 without it, which lets the removals below show
  // which of the two was taken.
  const Lang_Action_int slot = withSelf + other + plain;

  // By function: the first entry over f, whatever its self.
  const auto byFunc = DelegateFactory::RemoveDelegate(slot, f);
  ASSERT_EQ(byFunc.size(), 2u);
  // withSelf at index 0 went, so other moved to the front and plain stayed behind it.
  EXPECT_EQ(AdapterOf(byFunc, 0), AdapterOf(other));
  // Evaluating the expression again makes a new Lua function, which matches nothing even though
  // its text is the same as that of g.
  EXPECT_TRUE(DelegateFactory::RemoveDelegate(slot, Fn("function() end")) == slot);  // no match: unchanged
  // Removing by function from an empty callback is an error, unlike a removal that finds no match.
  EXPECT_THROW(DelegateFactory::RemoveDelegate(Lang_Action_int(), f), std::invalid_argument);

  // By callback: an adapter object of its own, equal by function and self, still matches.
  const auto twin = DelegateFactory::Lang_Action_int_Event::Bind(std::make_shared<DelegateFactory::Lang_Action_int_Event>(f, self));
  const auto byTwin = DelegateFactory::RemoveDelegate(slot, twin);
  ASSERT_EQ(byTwin.size(), 2u);
  // twin matched withSelf at index 0, which leaves other and then plain.
  EXPECT_EQ(AdapterOf(byTwin, 1), AdapterOf(plain));

  // A host callback is removed as host callbacks are: its last occurrence.
  int hostCalls = 0;
  const Lang_Action_int host = [&](int) { ++hostCalls; };
  // From host, plain, host the final entry goes, leaving host and plain, so one call raises
  // hostCalls to 1.
  const auto mixed = DelegateFactory::RemoveDelegate(host + plain + host, host);
  mixed(1);
  EXPECT_EQ(hostCalls, 1);
  EXPECT_EQ(mixed.size(), 2u);
}

TEST_F(Bridge, RemovedOnlyEntryStillCallableByACopyInFlight) {
  const LuaFunction f = Fn("record");
  Lang_Action_int slot = DelegateFactory::CreateDelegate<Lang_Action_int>(f);
  // The copy keeps its own hold on the adapter, so emptying slot and collecting must not release
  // the Lua function under it.
  const Lang_Action_int inFlight = slot;
  slot = DelegateFactory::RemoveDelegate(slot, f);
  EXPECT_FALSE(slot);
  state.Collect();
  inFlight(2);
  EXPECT_EQ(Got(), "1:2");
}

TEST_F(Bridge, OneFunctionInTwoSlotsSurvivesRemovalFromOne) {
  Lang_Action_int a = DelegateFactory::CreateDelegate<Lang_Action_int>(Fn("record"));
  Lang_Action_int b = DelegateFactory::CreateDelegate<Lang_Action_int>(Fn("record"));
  // Each Fn call fetches a separate handle to the same Lua function, and both still lead to one
  // adapter.
  ASSERT_EQ(AdapterOf(a), AdapterOf(b));
  a = DelegateFactory::RemoveDelegate(a, Fn("record"));
  state.FullGC();
  state.Collect();
  // Slot b is now the last holder, and both collections have run, so this call fails if the
  // removal from a released the shared function.
  b(6);
  EXPECT_EQ(Got(), "1:6");
}

TEST_F(Bridge, OperatorsOnCallbackObjects) {
  state.DoString(
      "log = ''\n"
      "function f1(v) log = log .. 'f1' end\n"
      "function f2(v) log = log .. 'f2' end\n"
      "cb = Lang.Action_int(f1)\n");
  struct Case {
    const char* expr;
    const char* log;  // after calling the result with 0; "" when it is not called
  };
  // Where an operand occurs twice, as f2 does in (cb + f2 + f2) - f2, a single entry is removed,
  // so f2 still runs once.
  const Case cases[] = {
      {"cb + f2", "f1f2"},
      {"f2 + cb", "f1f2"},  // the callback's entries first, then the new one
      {"(cb + f2) - f1", "f2"},
      {"(cb + f2) - Lang.Action_int(f2)", "f1"},
      {"(cb + f2 + f2) - f2", "f1f2"},
      {"cb + Lang.Action_int(f2, {})", "f1f2"},
  };
  for (const Case& c : cases) {
    state.DoString(std::string("log = '' local r = ") + c.expr + " r(0)");
    lua_getglobal(state.L(), "log");
    EXPECT_STREQ(lua_tostring(state.L(), -1), c.log) << c.expr;
    lua_pop(state.L(), 1);
  }
  // Adding to nil returns the function itself, without wrapping it in a callback.
  EXPECT_TRUE(Eval("rawequal(nil + f1, f1)"));
  EXPECT_TRUE(Eval("rawequal(cb + nil, cb)"));
  // Removing the only entry gives nil in the script and not an empty callback object, so scripts
  // can test the result against nil.
  EXPECT_TRUE(Eval("(cb - f1) == nil"));
  EXPECT_TRUE(Eval("(cb - cb) == nil"));
  EXPECT_TRUE(Eval("(cb - f2) == cb"));
  EXPECT_TRUE(Eval("Lang.Action_int(f1) == cb"));  // distinct objects, one adapter
  EXPECT_TRUE(Eval("not rawequal(Lang.Action_int(f1), cb)"));
  // `-` with a function only takes an entry made without self.
  EXPECT_TRUE(Eval("(Lang.Action_int(f1, {}) - f1) ~= nil"));
  // A number on the left, a number taken away, or a plain function on the left of - is rejected.
  // The last case has no callback operand, yet it must report the same error.
  for (const char* bad : {"return 5 + cb", "return cb - 5", "return f1 - cb", "return f1 + 5"})
    EXPECT_NE(ErrorOf(bad).find("(Delegate expected"), std::string::npos) << bad << ": " << ErrorOf(bad);
  // What is added to a callback converts to the callback's own type.
  for (const char* bad : {"return cb + 5", "return cb + Lang.Action_bool(f1)"})
    EXPECT_NE(ErrorOf(bad).find("(Lang.Action_int expected"), std::string::npos) << bad << ": " << ErrorOf(bad);
}

TEST_F(Bridge, ConstructorsFollowTheirArguments) {
  state.DoString("T = {}");
  const LuaTable t = state.GetTable("T");
  // S is set to T so that describe in the fixture prints this table as "self".
  state.DoString("S = T d1 = Tebrix_NotificationToLua.DelegateOnSupportScreenRotate(record, T) d1(3)");
  EXPECT_EQ(Got(), "2:self,3");
  // An explicit nil as second argument still chooses the self form, so the script sees two
  // arguments. Arguments past the second are ignored, as d3 shows.
  state.DoString("d2 = Tebrix_NotificationToLua.DelegateOnSupportScreenRotate(record, nil) d2(4)");
  EXPECT_EQ(Got(), "2:nil,4");
  state.DoString("d3 = Tarnel.Simplifier.ProgressDelegate(record, nil, 'extra') d3('t', 'm', 0.5)");
  EXPECT_EQ(Got(), "4:nil,\"t\",\"m\",0.5");
  state.DoString("nothing = Tebrix_CSFunction(nil)");
  EXPECT_TRUE(GetGlobal<Tebrix_CSFunction>("nothing") == DelegateFactory::DoNothing<Tebrix_CSFunction>());
  EXPECT_NE(ErrorOf("DragCallBack(5)").find("function expected, got number"), std::string::npos);
  // Leaving the argument out is an error, although passing nil explicitly gives the do-nothing
  // callback.
  EXPECT_NE(ErrorOf("DragCallBack()").find("function expected"), std::string::npos);
  EXPECT_NE(ErrorOf("DragCallBack(record, 5)").find("table expected, got number"), std::string::npos);
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(Bridge, SettersConvertScriptValuesByTheSlotType) {
  lua_State* L = state.L();
  // Plays the part of a property setter: it converts the script value for a Lang_Action_string
  // slot, fires the callback if there is one, and answers whether there was.
  lua_pushcfunction(L, [](lua_State* S) -> int {
    const AnyDelegate d = DelegateFactory::ToDelegate(typeid(Lang_Action_string), S, 1);
    const Lang_Action_string cb = d.As<Lang_Action_string>();
    if (cb) cb("set");
    lua_pushboolean(S, static_cast<bool>(cb));
    return 1;
  });
  lua_setglobal(L, "assign");
  EXPECT_TRUE(Eval("assign(record)"));
  EXPECT_EQ(Got(), "1:\"set\"");
  // For a slot, nil means no callback at all, unlike in a constructor, where nil gives the
  // callable do-nothing one.
  EXPECT_FALSE(Eval("assign(nil)"));
  EXPECT_TRUE(Eval("assign(Lang.Action_string(record))"));
  EXPECT_NE(ErrorOf("assign(5)").find("Lang.Action_string expected, got number"), std::string::npos);
  // A callback object of another type is refused even though the function inside it would be
  // accepted on its own.
  EXPECT_NE(ErrorOf("assign(Lang.Action_int(record))").find("Lang.Action_string expected"), std::string::npos);
}

TEST_F(Bridge, ReferencesReturnToBaselineOnceEveryCallbackDies) {
  // Collect first, so that leftovers from setting up the fixture do not inflate the baseline.
  state.FullGC();
  state.Collect();
  const int baseline = RegistryRefs();
  {
    const LuaFunction f = Fn("function(v) end");
    const LuaTable self = Table("{}");
    Lang_Action_int slot = DelegateFactory::CreateDelegate<Lang_Action_int>(f);
    slot += DelegateFactory::CreateDelegate<Lang_Action_int>(f, self);
    slot(1);
    SetGlobal("slot", slot);
    // Covers objects made by the operators and a constructor as well as a pushed slot; g is local,
    // so only the callbacks can keep it alive afterwards.
    state.DoString("local g = function() end; combined = slot + g; combined = combined - g; x = Lang.Action(g)");
    EXPECT_GT(RegistryRefs(), baseline);
  }
  // The C++ handles ended with the block above, but these globals still hold callbacks, and
  // whatever they reach would survive a full collection. They must be cleared before FullGC and
  // Collect run.
  state.DoString("slot = nil combined = nil x = nil");
  state.FullGC();
  state.Collect();
  EXPECT_EQ(RegistryRefs(), baseline);
  EXPECT_EQ(state.adapters().size(), 0u);
}
