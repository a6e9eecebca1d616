/*
 * Drives callbacks made by DelegateFactory::CreateDelegate into Lua and back, covering how
 * arguments are pushed, how results are converted, and what happens on errors, nesting and missing
 * functions. The Bridge fixture supplies the state, and its script function record writes the
 * count and a description of its arguments into the global got, which Got() reads back. That
 * global holds just the latest call, so an expectation has to come before the next call overwrites
 * it. Several tests also compare the Lua stack height before and after, since a slot left behind
 * would pile up over calls.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BridgeFixture.h"

using namespace script;
using script::test::Bridge;

namespace {

// Makes a callback of D over `f` (with `self` when given) and fires it with `args`.
template <class D, class... A>
std::function<void(const LuaFunction&, const LuaTable*)> Fire(A... args) {
  // The arguments are captured by value, so they outlive the call to Fire and one closure can fire
  // twice, first without self and then with it.
  return [=](const LuaFunction& f, const LuaTable* self) {
    const D d = self ? DelegateFactory::CreateDelegate<D>(f, *self) : DelegateFactory::CreateDelegate<D>(f);
    d(args...);
  };
}

struct ShapeCase {
  const char* label;
  std::function<void(const LuaFunction&, const LuaTable*)> fire;
  const char* plain;     // what the script saw without self
  const char* withSelf;  // and with self
};

}  // namespace

TEST_F(Bridge, EveryArgumentKindReachesTheScriptInOrder) {
  LuaTable other = Table("{}");
  // The number before the colon counts self too: firing with 7 gives "1:7" without self and
  // "2:self,7" with it. An object array adds one argument per element, so three elements give a
  // count of 3 and an empty or absent array gives 0.
  const ShapeCase cases[] = {
      {"no arguments", Fire<Lang_Action>(), "0:", "1:self"},
      {"no arguments, named", Fire<Tebrix_NotificationToLua_DelegateOnPause>(), "0:", "1:self"},
      {"integer", Fire<Lang_Action_int>(7), "1:7", "2:self,7"},
      {"mixed", Fire<Lang_Action_string_int_float_float>(std::string("a"), 2, 0.5f, 1.5f), "4:\"a\",2,0.5,1.5",
       "5:self,\"a\",2,0.5,1.5"},
      {"byte array is a host array", Fire<Tebrix_NotificationToLua_DelegatePickIOSPhotoBack>(std::vector<std::uint8_t>{1, 0, 2}, 3),
       "2:array3,3", "3:self,array3,3"},
      {"float samples are a host array", Fire<Engine_AudioClip_SampleReaderCallback>(std::vector<float>{0.5f, 1}),
       "1:array2", "2:self,array2"},
      {"log type is its number", Fire<Engine_Application_LogCallback>(std::string("m"), std::string("t"), engine::LogLevel::Error),
       "3:\"m\",\"t\",2", "4:self,\"m\",\"t\",2"},
      {"LuaByteBuffer is a string", Fire<Lang_Action_string_string_LuaByteBuffer>(std::string("k"), std::string(""), LuaByteBuffer(std::string("a\0b", 3))),
       "3:\"k\",\"\",\"a0b\"", "4:self,\"k\",\"\",\"a0b\""},
      {"u16 is a number", Fire<Lang_Action_ushort_LuaByteBuffer>(std::uint16_t{65535}, LuaByteBuffer()), "2:65535,\"\"",
       "3:self,65535,\"\""},
      {"vector", Fire<Tovrak_NotificationToLua_DelegateOnIsMousePointBossIndex>(4, engine::Vector3{1, 2, 3}),
       "2:4,v(1,2,3)", "3:self,4,v(1,2,3)"},
      {"table and absent table", Fire<Tovrak_NotificationToLua_DelegateOnMonsterTriggerEnter>(1, 2, other), "3:1,2,table",
       "4:self,1,2,table"},
      {"absent table is nil", Fire<Tovrak_NotificationToLua_DelegateOnMonsterTriggerEnter>(1, 2, LuaTable()), "3:1,2,nil",
       "4:self,1,2,nil"},
      {"object array spreads", Fire<Tebrix_CSFunction>(ObjectArray(std::vector<Value>{Value(1), Value("two"), Value(true)})),
       "3:1,\"two\",true", "4:self,1,\"two\",true"},
      {"empty object array", Fire<Tebrix_CSFunction>(ObjectArray(std::vector<Value>{})), "0:", "1:self"},
      {"absent object array", Fire<Tebrix_CSFunction>(ObjectArray()), "0:", "1:self"},
      {"64-bit extremes", Fire<Tween_Core_Setter_long>(std::numeric_limits<std::int64_t>::min()),
       "1:-9223372036854775808LL", "2:self,-9223372036854775808LL"},
      {"unsigned 64-bit max", Fire<Tween_Core_Setter_ulong>(std::numeric_limits<std::uint64_t>::max()),
       "1:18446744073709551615ULL", "2:self,18446744073709551615ULL"},
  };
  const LuaFunction record = Fn("record");
  // The fixture's describe prints "self" just for the table in the global S, so the callback must
  // be bound to that very table.
  const LuaTable self = Table("S");
  const int top = lua_gettop(state.L());
  for (const ShapeCase& c : cases) {
    c.fire(record, nullptr);
    EXPECT_EQ(Got(), c.plain) << c.label;
    c.fire(record, &self);
    EXPECT_EQ(Got(), c.withSelf) << c.label;
  }
  EXPECT_EQ(lua_gettop(state.L()), top);
}

TEST_F(Bridge, WithSelfFormAndAbsentSelfPassesNilFirst) {
  // An absent table still selects the form with self, so the script gets two arguments, nil and 5,
  // and not 5 alone.
  const auto d = DelegateFactory::CreateDelegate<Lang_Action_int>(Fn("record"), LuaTable());
  d(5);
  EXPECT_EQ(Got(), "2:nil,5");
}

TEST_F(Bridge, ResultsConvertByKind) {
  EXPECT_EQ(Returning<Tween_Core_Getter_int>("2.9"), 2);
  EXPECT_EQ(Returning<Tween_Core_Getter_int>("-2.9"), -2);
  // 0/0 is NaN in Lua, which converts to 0 for an integer result.
  EXPECT_EQ(Returning<Tween_Core_Getter_int>("0/0"), 0);
  // A negative number wraps for unsigned results: -1 becomes 2^32 - 1.
  EXPECT_EQ(Returning<Tween_Core_Getter_uint>("-1"), 4294967295u);
  EXPECT_FLOAT_EQ(Returning<Tween_Core_Getter_float>("0.1"), 0.1f);
  EXPECT_DOUBLE_EQ(Returning<Tween_Core_Getter_double>("0.1"), 0.1);
  EXPECT_EQ(Returning<Tween_Core_Getter_long>("-9223372036854775807LL - 1"), std::numeric_limits<std::int64_t>::min());
  // 2^70 is an ordinary Lua number beyond the int64 range, so it saturates at the maximum.
  EXPECT_EQ(Returning<Tween_Core_Getter_long>("2^70"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Returning<Tween_Core_Getter_ulong>("18446744073709551615ULL"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(Returning<Tween_Core_Getter_string>("'hi'"), "hi");
  EXPECT_EQ(Returning<Tween_Core_Getter_string>("nil"), "");
  const engine::Vector3 v = Returning<Tween_Core_Getter_Engine_Vector3>("Vector3.New(1, 2, 3)");
  // The weights give each component its own digit, 1 + 20 + 300, so swapped components would
  // change the sum.
  EXPECT_EQ(v.x + v.y * 10 + v.z * 100, 321.0f);
  EXPECT_TRUE(Returning<Lang_Predicate_int>("true", 1));
  // A comparison result is truncated toward zero as well, so -1.5 arrives as -1.
  EXPECT_EQ(Returning<Lang_Comparison_int>("-1.5", 1, 2), -1);
  EXPECT_EQ(Returning<Lang_Func_string>("'s'"), "s");
  const auto validator = DelegateFactory::CreateDelegate<Engine_UI_InputField_CharValidator>(
      Fn("function(text, index, added) return 65.7 end"));
  // 65.7 is cut to 65, the code of 'A'.
  EXPECT_EQ(validator("x", 0, u'z'), u'A');
  // The added character reaches the script as its code, a plain number.
  const auto next = DelegateFactory::CreateDelegate<Engine_UI_InputField_CharValidator>(
      Fn("function(text, index, added) got = type(added) return added + 1 end"));
  // 'a' is 97, so the script returns 98, which comes back as 'b'.
  EXPECT_EQ(next("x", 0, u'a'), u'b');
  EXPECT_EQ(Got(), "number");
}

TEST_F(Bridge, ResultOfTheWrongKindIsATypeErrorAndTheStackIsRestored) {
  struct Case {
    const char* body;
    const char* message;
  };
  const Case cases[] = {
      {"", "boolean expected, got nil"},
      {"return nil", "boolean expected, got nil"},
      {"return 1", "boolean expected, got number"},
      {"return 'yes'", "boolean expected, got string"},
  };
  // Taken once before the loop, so a slot left by one failing case would also show up in the cases
  // after it.
  const int top = lua_gettop(state.L());
  for (const Case& c : cases) {
    const auto d = DelegateFactory::CreateDelegate<Lang_Func_bool>(Fn(std::string("function() ") + c.body + " end"));
    try {
      d();
      // Reached only if the call returns normally, meaning a wrong kind was accepted as a boolean.
      ADD_FAILURE() << c.body;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.message(), c.message) << c.body;
    }
    EXPECT_EQ(lua_gettop(state.L()), top) << c.body;
  }
  // The numeric getter must reject a table as well, not turn it into 0 as it does NaN.
  const auto number = DelegateFactory::CreateDelegate<Tween_Core_Getter_int>(Fn("function() return {} end"));
  EXPECT_THROW(number(), ScriptError);
}

TEST_F(Bridge, ScriptErrorCarriesTextAndTracebackAndTheNextCallWorks) {
  // flaky raises an error on its first call only, so the same callback can be fired again to show
  // that the state still works.
  state.DoString("calls = 0 function flaky(v) calls = calls + 1 if calls == 1 then error('boom ' .. v) end end");
  const auto d = DelegateFactory::CreateDelegate<Lang_Action_int>(Fn("flaky"));
  const int top = lua_gettop(state.L());
  try {
    d(3);
    ADD_FAILURE() << "no error";
  } catch (const ScriptError& e) {
    // Lua's error puts the chunk position in front of a string message, so the text is searched
    // for and not compared whole.
    EXPECT_NE(e.message().find("boom 3"), std::string::npos) << e.message();
    EXPECT_NE(e.traceback().find("stack traceback"), std::string::npos);
  }
  EXPECT_EQ(lua_gettop(state.L()), top);
  d(4);
  lua_getglobal(state.L(), "calls");
  // The count was raised before the error, so the failed call and the good one add up to 2.
  EXPECT_EQ(lua_tointeger(state.L(), -1), 2);
  lua_pop(state.L(), 1);
}

TEST_F(Bridge, CallsNestThroughOneAdapter) {
  // The script looks up the global again when it runs, so it may be set after the function is
  // compiled. Calling with 4 nests five calls, for n = 4 down to 0, and sums 4 + 3 + 2 + 1 + 0 =
  // 10.
  const auto sum = DelegateFactory::CreateDelegate<Lang_Func_int_int>(
      Fn("function(n) if n == 0 then return 0 end return n + again(n - 1) end"));
  SetGlobal("again", sum);  // the script calls back into the same callback
  EXPECT_EQ(sum(4), 10);
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(Bridge, DoNothingCallbacksAnswerZeroValues) {
  const engine::Quaternion q = DelegateFactory::CreateDelegate<Tween_Core_Getter_Engine_Quaternion>(LuaFunction())();
  // w is zero too, so the answer is an all-zero value and not the identity rotation.
  EXPECT_EQ(q.x + q.y + q.z + q.w, 0.0f);
  const engine::Color c = DelegateFactory::CreateDelegate<Tween_Core_Getter_Engine_Color>(LuaFunction())();
  EXPECT_EQ(c.a, 0.0f);
  EXPECT_EQ(DelegateFactory::CreateDelegate<Engine_UI_InputField_CharValidator>(LuaFunction())("x", 1, u'y'), u'\0');
  EXPECT_FALSE(DelegateFactory::CreateDelegate<Lang_Predicate_int>(LuaFunction())(3));
  EXPECT_EQ(DelegateFactory::CreateDelegate<Tween_Core_Getter_string>(LuaFunction())(), "");
  // There is no result to check here; the call has to return without throwing, even with an absent
  // object array.
  DelegateFactory::CreateDelegate<Tebrix_CSFunction>(LuaFunction())(ObjectArray());
}

TEST_F(Bridge, EngineObjectsArriveAsHostObjectsAndNilOnceDestroyed) {
  // The script reads name from each argument it gets and writes 'nil' for a missing one, so got
  // shows both which objects arrived and in which order.
  state.DoString("function named(me, it) got = (me and me.name or 'nil') .. ',' .. (it and it.name or 'nil') end");
  engine::Node* me = engine::Node::New("me");
  engine::Node* it = engine::Node::New("it");
  const auto d = DelegateFactory::CreateDelegate<CollisionTriggerUtility_VoidDelegate>(Fn("named"));
  d(me, it);
  EXPECT_EQ(Got(), "me,it");
  engine::Object::DestroyImmediate(it);
  // A null node pointer reaches the script as nil, so the second half of got becomes 'nil' while
  // the first argument keeps its place.
  d(me, nullptr);
  EXPECT_EQ(Got(), "me,nil");
  const auto t = DelegateFactory::CreateDelegate<Lang_Action_Engine_Transform>(Fn("function(t) got = t.node.name end"));
  t(me->transform());
  EXPECT_EQ(Got(), "me");
}
