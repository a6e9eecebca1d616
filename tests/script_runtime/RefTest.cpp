/*
 * Checks the C++ handles to Lua functions and tables: how they share registry slots, when a slot
 * is given back, and how calls and field access work through them. Disposing of a handle only
 * queues its slot, and Collect on the state frees it, which is what lets a handle be dropped on
 * another thread. The call tests also compare the stack height before and after, since a failed
 * call must leave nothing behind.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestUtil.h"

using namespace script;
using script::test::Eval;

namespace {
// luaL_ref pops the boolean and the slot is given back at once, so measuring changes neither the
// stack nor the number of live references. Two equal results mean that nothing was leaked between
// them.
int RegistrySlots(LuaState& s) {
  // A fresh reference reuses the lowest free slot: its number tells how many are live.
  lua_pushboolean(s.L(), 1);
  const int ref = luaL_ref(s.L(), LUA_REGISTRYINDEX);
  luaL_unref(s.L(), LUA_REGISTRYINDEX, ref);
  return ref;
}
}  // namespace

TEST(Refs, CopiesShareOneSlotAndTheSameObjectReusesIt) {
  LuaState s;
  s.DoString("function f() end t = {}");
  LuaFunction a = s.GetFunction("f");
  // A second lookup of the same function must find the existing slot and not take a new one.
  LuaFunction b = s.GetFunction("f");
  LuaFunction c = a;
  EXPECT_EQ(a.Ref(), b.Ref());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(a.Identity(), b.Identity());
  LuaTable t = s.GetTable("t");
  EXPECT_NE(t.Ref(), a.Ref());
  // Empty handles are equal to each other, yet differ from any handle to a live function, as the
  // next check shows.
  EXPECT_EQ(LuaFunction(), LuaFunction());
  EXPECT_FALSE(a == LuaFunction());
}

TEST(Refs, ReleasedOnlyAtCollectAndSafeFromAnotherThread) {
  LuaState s;
  s.DoString("function f() return 1 end");
  const int before = RegistrySlots(s);
  LuaFunction f = s.GetFunction("f");
  // The number is saved because the handle is about to be moved away, while the slot still has to
  // be inspected.
  const int ref = f.Ref();
  EXPECT_GT(ref, 0);
  // Dispose runs off the main thread, so it may only queue the slot and must not call into Lua.
  // join makes sure the queueing is done before the count is read.
  std::thread([moved = std::move(f)]() mutable { moved.Dispose(); }).join();
  EXPECT_EQ(s.refs().PendingCount(), 1u);
  lua_rawgeti(s.L(), LUA_REGISTRYINDEX, ref);
  EXPECT_TRUE(lua_isfunction(s.L(), -1)) << "the slot must survive until Collect";
  lua_pop(s.L(), 1);
  s.Collect();
  EXPECT_EQ(s.refs().PendingCount(), 0u);
  EXPECT_EQ(RegistrySlots(s), before);
}

TEST(Refs, ReleaseAfterCloseIsDroppedAndReadsAsNone) {
  // Held by pointer so that the state can be destroyed while the handle f is still in scope.
  auto s = std::make_unique<LuaState>();
  s->DoString("function f() end");
  LuaFunction f = s->GetFunction("f");
  s->Close();
  EXPECT_TRUE(f.IsNone());
  EXPECT_EQ(f, LuaFunction());
  s.reset();
  f.Dispose();  // must not touch the closed state
}

TEST(Refs, CallsWithTypedArgumentsAndResults) {
  LuaState s;
  s.DoString("function add(a, b) return a + b end function cat(a, b) return a .. b end "
             "function pair() return 1, 'two' end function fail() error('bad') end");
  EXPECT_EQ(s.GetFunction("add").Invoke<int>(2, 3), 5);
  EXPECT_EQ(s.GetFunction("cat").Invoke<std::string>(std::string("a"), "b"), "ab");
  LuaCall call(s.GetFunction("pair"));
  call.Run();
  ASSERT_EQ(call.ResultCount(), 2);
  EXPECT_EQ(call.Result<int>(0), 1);
  EXPECT_EQ(call.Result<std::string>(1), "two");
  call.End();
  // Taken after End, so that the two results of pair are not part of the height compared below.
  const int top = lua_gettop(s.L());
  try {
    // The Lua call itself succeeds with "ab"; the failure comes when the result is read as an int.
    // The stack must be restored on this path too.
    s.GetFunction("cat").Invoke<int>(std::string("a"), "b");
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "number expected, got string");
  }
  EXPECT_EQ(lua_gettop(s.L()), top);
  try {
    s.GetFunction("fail").Call();
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_NE(e.message().find("bad"), std::string::npos);
    EXPECT_EQ(e.traceback().rfind("stack traceback:", 0), 0u);
  }
  EXPECT_EQ(lua_gettop(s.L()), top);
  try {
    LuaFunction().Call();
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "LuaFunction has been disposed");
  }
}

TEST(Refs, NestedCallsKeepTheirOwnFrames) {
  LuaState s;
  s.DoString("function outer(cb) return cb(20) + 1 end");
  s.DoString("function inner(x) return x * 2 end");
  LuaCall outer(s.GetFunction("outer"));
  // The outer call has its argument on the stack but has not run yet. The inner call opens above
  // it and must be finished first, which the block ensures.
  outer.Push(s.GetFunction("inner"));
  {
    LuaCall inner(s.GetFunction("inner"));
    inner.Push(5);
    inner.Run();
    EXPECT_EQ(inner.Result<int>(), 10);
  }
  outer.Run();
  // outer passes 20 to inner, which gives 40, and adds 1.
  EXPECT_EQ(outer.Result<int>(), 41);
}

TEST(Refs, TablesReadAndWriteFields) {
  LuaState s;
  s.DoString("cfg = {name = 'hall', count = 3}");
  LuaTable t = s.GetTable("cfg");
  EXPECT_EQ(t.Get<std::string>("name"), "hall");
  EXPECT_EQ(t.Get<int>("count"), 3);
  // The second argument is returned when the field is absent.
  EXPECT_EQ(t.Get<int>("missing", -1), -1);
  t.Set("added", std::string("yes"));
  EXPECT_EQ(Eval<std::string>(s, "cfg.added"), "yes");
}
