/*
 * Checks that C++ exceptions and Lua errors cross between host and script in both directions
 * without losing the message, the original exception or a destructor call. Each test builds a
 * fresh state, binds Thrower and a raw raising function into it, then drives failures from script
 * text. Tracker objects held in the failing frames count themselves in g_alive. That counter is
 * shared by the tests here and never reset, so a leak in one test also upsets later checks for
 * zero.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestUtil.h"

using namespace script;
using script::test::ErrorOf;
using script::test::Eval;

namespace {

// Trackers alive now. Copies would not be counted but their destructors would, so a Tracker is
// used only as a plain local.
int g_alive = 0;
struct Tracker {
  Tracker() { ++g_alive; }
  ~Tracker() { --g_alive; }
};

struct Thrower {
  int Fail(int code) {
    Tracker held;
    // held is alive at this point, so only a real unwind through this frame brings g_alive from 1
    // back to 0.
    throw std::runtime_error("host failure " + std::to_string(code));
  }
  int Half(int v) { return v / 2; }
};

// A Lua error raised while a C++ object lives in the frame must still run its destructor.
int RaiseWithObject(lua_State* L) {
  Tracker held;
  std::string text = "raised with an object";
  // luaL_error formats the text into a Lua string before it unwinds, so the buffer of text has to
  // live only until then.
  return luaL_error(L, "%s", text.c_str());
}

void Bind(LuaState& s) {
  Binder b(s);
  b.BeginModule("");
  b.BeginClass<Thrower>("Thrower").Ctor<>().Method("Fail", &Thrower::Fail).Method("Half", &Thrower::Half);
  b.Function("RaiseWithObject", &RaiseWithObject);
  b.EndModule();
  b.Finish();
}

}  // namespace

TEST(Errors, HostExceptionBecomesLuaErrorAndComesBackAsScriptError) {
  LuaState s;
  Bind(s);
  // pcall returns false and then the error value; select(2, ...) keeps the latter. The exact
  // comparison also shows that no chunk position is put before a host message.
  EXPECT_EQ(Eval<std::string>(s, "select(2, pcall(function() return Thrower.New():Fail(7) end))"),
            "host failure 7");
  EXPECT_EQ(g_alive, 0);
  s.DoString("function callFail() return Thrower.New():Fail(3) end");
  try {
    s.GetFunction("callFail").Call();
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "host failure 3");
    // Stops the test here when there is no cause, because rethrowing a null exception_ptr is
    // undefined.
    ASSERT_TRUE(e.cause());
    EXPECT_THROW(std::rethrow_exception(e.cause()), std::runtime_error);
  }
  EXPECT_EQ(g_alive, 0);
}

TEST(Errors, AHostExceptionCaughtByTheScriptIsNoLaterErrorsCause) {
  LuaState s;
  Bind(s);
  // Fail(1) throws and is swallowed by pcall inside the script; plain then raises an error that
  // has no C++ exception behind it.
  s.DoString(
      "caught = select(2, pcall(function() return Thrower.New():Fail(1) end))\n"
      "function plain() error('plain script error') end");
  EXPECT_EQ(Eval<std::string>(s, "caught"), "host failure 1");
  for (int i = 0; i < 2; ++i) {  // once through a function call, once through a chunk
    try {
      if (i == 0) s.GetFunction("plain").Call();
      else s.DoString("plain()");
      FAIL();
    } catch (const ScriptError& e) {
      EXPECT_NE(e.message().find("plain script error"), std::string::npos);
      // An empty cause shows that the exception from Fail(1) was not carried over to this
      // unrelated error.
      EXPECT_FALSE(e.cause()) << i;
    }
  }
}

TEST(Errors, LuaErrorUnwindsHostFramesWithDestructors) {
  LuaState s;
  Bind(s);
  EXPECT_NE(ErrorOf(s, "RaiseWithObject()").find("raised with an object"), std::string::npos);
  EXPECT_EQ(g_alive, 0);
  // Repeats the failure so that even an occasional missed destructor would show up in the counter.
  for (int i = 0; i < 100; ++i) ErrorOf(s, "Thrower.New():Fail(1)");
  EXPECT_EQ(g_alive, 0);
}

TEST(Errors, ArgumentErrorsReadAsLuasOwn) {
  LuaState s;
  Bind(s);
  const std::string err = ErrorOf(s, "Thrower.New():Half('x')");
  // LuaJIT counts method arguments after self, as Lua's own messages do.
  EXPECT_NE(err.find("bad argument #1 to 'Half' (number expected, got string)"), std::string::npos) << err;
  // The dot call passes 42 where self belongs, so the receiver check must fail before Half can use
  // it as a Thrower.
  const std::string self = ErrorOf(s, "Thrower.New().Half(42, 1)");
  EXPECT_NE(self.find("Thrower expected, got number"), std::string::npos) << self;
}
