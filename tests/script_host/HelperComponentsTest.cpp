#include "ScriptHostFixture.h"
#include "engine/Transform.h"
#include "script_host/AnimLuaCallback.h"
#include "script_host/LuaCachedTable.h"
#include "script_host/LuaCallback.h"

namespace {

class HelperComponentsTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    CreateManager();
  }
};

TEST_F(HelperComponentsTest, LuaCallbackForwardsItsTransformAndState) {
  engine::Node* node = engine::Node::New("Panel");
  auto* cb = node->AddComponent<hostcore::LuaCallback>();
  cb->Call("ignored");  // func unset: nothing, no error
  script::Push(Lua().L(), cb);
  lua_setglobal(Lua().L(), "cb");
  Lua().DoString(R"(
    cb.func = function(t, state) got = t.node.name .. ':' .. state end
    cb:Call('opened')
  )");
  EXPECT_EQ(Eval<std::string>("got"), "Panel:opened");
  cb->Call("closed");
  EXPECT_EQ(Eval<std::string>("got"), "Panel:closed");
}

TEST_F(HelperComponentsTest, CachedTableIsReleasedWithItsNode) {
  Lua().DoString("setmetatable(_G, nil); cached = setmetatable({}, {__mode = 'k'})");
  engine::Node* node = engine::Node::New("Holder");
  auto* holder = node->AddComponent<hostcore::LuaCachedTable>();
  Lua().DoString("local t = {}; cached[t] = true; keep = t");
  holder->table = Lua().GetTable("keep");
  Lua().DoString("keep = nil");
  Lua().FullGC();
  EXPECT_EQ(Eval<int>("(function() local n = 0; for _ in pairs(cached) do n = n + 1 end; return n end)()"), 1);
  engine::Object::DestroyImmediate(node);
  Lua().Collect();
  Lua().FullGC();
  EXPECT_EQ(Eval<int>("(function() local n = 0; for _ in pairs(cached) do n = n + 1 end; return n end)()"), 0);
}

TEST_F(HelperComponentsTest, AnimCallbackRecordStartsEmptyAndCallsItsFunction) {
  hostcore::AnimLuaCallback pending;
  EXPECT_TRUE(pending.callback.IsNone());
  EXPECT_EQ(pending.time, 0);
  Lua().DoString("fired = 0; function onAnim() fired = fired + 1 end");
  pending.callback = Lua().GetFunction("onAnim");
  pending.time = 0.5f;
  pending.callback.Call();
  pending.callback.Dispose();
  EXPECT_EQ(Eval<int>("fired"), 1);
}

}  // namespace
