// A host class with a callback-typed field, bound the way every Wrap.cpp binds one: scripts
// assign, combine and clear the slot with plain `=`, `+` and `-`.

#include <string>

#include "BridgeFixture.h"

using namespace script;
using script::test::Bridge;

namespace {
struct Ticker {
  Lang_Action_int onTick;
  void Fire(int v) const {
    if (onTick) onTick(v);
  }
};
}  // namespace

TEST_F(Bridge, CallbackFieldsTakeFunctionsAndCombineFromScripts) {
  {
    Binder b(state);
    b.BeginModule("");
    b.BeginClass<Ticker>("Ticker").Ctor<>().Field("onTick", &Ticker::onTick).Method("Fire", &Ticker::Fire);
    b.EndModule();
    b.Finish();
  }
  state.DoString(
      "log = ''\n"
      "function a(v) log = log .. 'a' .. v end\n"
      "function b(v) log = log .. 'b' .. v end\n"
      "t = Ticker.New()\n"
      "t.onTick = t.onTick + a\n"  // the empty slot reads as nil: nil + a is a
      "t.onTick = t.onTick + b\n"
      "t:Fire(1)\n"
      "t.onTick = t.onTick - a\n"
      "t:Fire(2)\n"
      "t.onTick = nil\n"
      "t:Fire(3)\n");
  lua_getglobal(state.L(), "log");
  EXPECT_STREQ(lua_tostring(state.L(), -1), "a1b1b2");
  lua_pop(state.L(), 1);
  EXPECT_NE(ErrorOf("t.onTick = 5").find("Lang.Action_int expected, got number"), std::string::npos);
}
