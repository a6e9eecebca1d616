#include "ScriptHostFixture.h"
#include "engine/ImGuiStandIn.h"
#include "engine/Transform.h"
#include "script_host/LuaCSRefDisplay.h"

using engine::ImGuiStandIn;
using hostcore::LuaCSRefDisplay;

namespace {

class LuaCSRefDisplayTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    CreateManager();
    lua_gc(Lua().L(), LUA_GCSTOP, 0);  // proxies go only when the test collects
    display = engine::Node::New("Overlay")->AddComponent<LuaCSRefDisplay>();
  }
  // Hands a node to Lua without keeping it anywhere but the proxy cache.
  engine::Node* Referenced(const char* name) {
    engine::Node* n = engine::Node::New(name);
    script::Push(Lua().L(), n);
    lua_pop(Lua().L(), 1);
    return n;
  }
  LuaCSRefDisplay* display = nullptr;
};

TEST_F(LuaCSRefDisplayTest, DrawsNothingWithoutDestroyedReferencedObjects) {
  Referenced("alive");
  ImGuiStandIn::RunPass();
  EXPECT_TRUE(ImGuiStandIn::LastPass().empty());
}

TEST_F(LuaCSRefDisplayTest, CountsDestroyedObjectsAndGcButtonCollects) {
  engine::Object::DestroyImmediate(Referenced("a"));
  engine::Object::DestroyImmediate(Referenced("b"));
  Referenced("alive");
  ImGuiStandIn::RunPass();
  const auto& calls = ImGuiStandIn::LastPass();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, ImGuiStandIn::Kind::Texture);
  EXPECT_EQ(calls[0].rect.width, 1000);
  EXPECT_EQ(calls[0].textureWidth, 250);
  EXPECT_EQ(calls[1].kind, ImGuiStandIn::Kind::Label);
  EXPECT_EQ(calls[1].text, "Engine.Node : 2\n");
  EXPECT_EQ(calls[1].color.r, 0);
  EXPECT_EQ(calls[2].kind, ImGuiStandIn::Kind::Button);
  EXPECT_EQ(calls[2].text, "GC");
  EXPECT_EQ(calls[2].rect.y, 300);
  EXPECT_EQ(calls[2].color.r, 1);

  ImGuiStandIn::RunPass({"GC"});  // Util.ClearMemory: a full collection drops the dead proxies
  ImGuiStandIn::RunPass();
  EXPECT_TRUE(ImGuiStandIn::LastPass().empty());
}

TEST_F(LuaCSRefDisplayTest, CountsEveryHeldObjectWhenAskedAndSortsByCount) {
  display->CheckDestoryOnly = false;
  Referenced("n1");
  Referenced("n2");
  script::Push(Lua().L(), static_cast<engine::Transform*>(engine::Node::New("t")->transform()));
  lua_pop(Lua().L(), 1);
  const auto list = display->GetTypeCountList();
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0].objType, "Engine.Node");
  EXPECT_GE(list[0].objCount, 2);
  for (std::size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1].objCount, list[i].objCount);
  display->node()->SetActive(false);  // disabled: no more drawing
  ImGuiStandIn::RunPass();
  EXPECT_TRUE(ImGuiStandIn::LastPass().empty());
}

}  // namespace
