#include <string_view>

#include "ScriptHostFixture.h"
#include "script_delegates/DelegateRows.h"
#include "script_host/LuaBinder.h"

using hostcore::LuaBinder;

namespace {

TEST(LuaBinderRows, FollowTheRegistrationOrder) {
  std::vector<std::string> modules, global;
  bool inGlobal = false;
  for (const LuaBinder::Row& row : LuaBinder::Rows()) {
    if (row.kind == LuaBinder::Kind::Module) {
      modules.push_back(row.name);
      inGlobal = std::string_view(row.name).empty();
    } else if (row.kind == LuaBinder::Kind::Class && inGlobal) {
      global.push_back(row.name);
    }
  }
  const std::vector<std::string> firstModules = {"", "Engine", "Engine.RectTransform", "Engine.ParticleSystem", "Engine.UI"};
  EXPECT_EQ(std::vector<std::string>(modules.begin(), modules.begin() + 5), firstModules);
  const std::vector<std::string> lastModules = {"Tovrak_EventTriggerUtility", "Tovrak_NotificationToLua",
                                                "DDS_NotificationToLua"};
  EXPECT_EQ(std::vector<std::string>(modules.end() - 3, modules.end()), lastModules);
  ASSERT_EQ(global.size(), 128u);  // 126 own classes and the web view's two
  EXPECT_EQ(global[0], "TouchTriggerUtility");
  EXPECT_EQ(global[4], "Tebrix_NotificationToLua");
  EXPECT_EQ(global[7], "LuaCallback");
  EXPECT_EQ(global.back(), "MeshSimplify");
}

TEST_F(ScriptHostFixture, BindRegistersEverythingOnceAndBalancesTheModules) {
  script::LuaState state;
  const LuaBinder::Stats stats = LuaBinder::Bind(state);
  EXPECT_EQ(lua_gettop(state.L()), 0);
  EXPECT_EQ(stats.modulesOpened, 48);
  int present = 0;
  for (const LuaBinder::Row& row : LuaBinder::Rows()) present += row.kind == LuaBinder::Kind::Class && row.reg;
  EXPECT_EQ(stats.classes, present);
  // Every row of the delegate type table lands in a module the registry opens.
  int rows = 0;
#define HALL_COUNT(...) ++rows;
  HALL_DELEGATE_ROWS(HALL_COUNT)
#undef HALL_COUNT
  EXPECT_EQ(stats.constructors, rows);
  EXPECT_GE(stats.seconds, 0.0f);
  EXPECT_EQ(CountLines("Register lua type cost time: "), 1);

  state.DoString(R"(
    assert(type(Tebrix_NotificationToLua.DelegateOnPause) == 'function')
    assert(type(Tebrix_CSFunction) == 'function')
    assert(type(Engine.Node) == 'table' and type(HostCore) == 'table' and type(Tarnel.Simplifier) == 'table')
  )");
}

}  // namespace
