#include <filesystem>
#include <fstream>
#include <thread>

#include "ScriptHostFixture.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "script_host/LuaWrapCompatible.h"
#include "script_runtime/FrameDriver.h"
#include "script_runtime/ScriptError.h"
#include "startup/Main.h"
#include "startup/ResourceManager.h"
#include "tests/support/TempDir.h"

using hostcore::LuaManager;
using hostcore::NotificationToLua;

namespace {

const char* kMain = R"(
local util = require('common.util')
Main = {}
events = {}
local function add(e) events[#events + 1] = e end
function Main.Init() add('init:' .. util.name) end
function Main.Start()
  add('start')
  NotificationToLua.OnMenuBack = function(...) add('back:' .. select('#', ...)) end
  NotificationToLua.OnPause = NotificationToLua.DelegateOnPause(function(self) add('pause:' .. self.tag) end, {tag = 't'})
  NotificationToLua.OnSocketMessage = function(client, code, payload) add('socket:' .. code .. ':' .. payload) end
  MessageCenter.Register('Work', MessageFunc.New(function(a, b) add('work:' .. a .. ':' .. b) end))
end
function Main.Add(a, b) return a + b, 'sum' end
return Main
)";

class LuaManagerTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    engine::Application::SetPersistentDataPath((root_ / "data").string());
    engine::Application::SetStreamingAssetsPath((root_ / "pkg").string());
    hostcore::Util::InitFolders();
    engine::Node::New("Main")->AddComponent<hostcore::Main>();
    CreateManager();
  }
  // The lobby's script bundle, handed over the way the start-up load does it.
  void AddLobby(const std::string& main) {
    hostcore::ResourceManager::AddBundle(
        "hall_lua.u3d",
        MakeBundle({{"assets/hall_lua/main.bytes", main}, {"assets/hall_lua/common/util.bytes", "return {name = 'util'}"}}),
        false);
  }
  std::string Events() { return Eval<std::string>("table.concat(events, ',')"); }
  void ReleaseBackKey() {
    engine::Input::Press(engine::KeyCode::Escape);
    Step();
    engine::Input::Release(engine::KeyCode::Escape);
    Step();
  }
  halltest::TempDir temp_{"scripthost-main-"};
  std::filesystem::path root_ = temp_.path();
};

TEST_F(LuaManagerTest, ScriptBundleStartsAndHostEventsReachTheScripts) {
  AddLobby(kMain);
  ASSERT_TRUE(hostcore::LuaLoader::inst().zipMap().count("main.lua"));
  LuaManager::inst()->InitStart();
  EXPECT_TRUE(LuaManager::isStartOk);
  EXPECT_NE(hostcore::Main::Inst()->node()->GetComponent<script::FrameDriver>(), nullptr);
  EXPECT_EQ(Events(), "init:util,start");

  std::thread worker([] { hostcore::MessageCenter::Post("Work", hostcore::ObjectArray{std::string("a"), 2}); });
  worker.join();
  hostcore::MessageCenter::Post("Socket", hostcore::ObjectArray{std::string("client"), 7, script::LuaByteBuffer("abc")});
  Step();
  ReleaseBackKey();
  engine_->Pause(true);
  EXPECT_EQ(Events(), "init:util,start,work:a:2,socket:7:abc,back:0,pause:t");

  auto results = hostcore::Util::CallMethod("Main", "Add", {2, 3});
  ASSERT_TRUE(results.has_value());
  ASSERT_EQ(results->size(), 2u);
  EXPECT_EQ(std::any_cast<double>((*results)[0]), 5);
  EXPECT_EQ(std::any_cast<std::string>((*results)[1]), "sum");
  EXPECT_FALSE(hostcore::Util::CallMethod("Main", "Missing", {}).has_value());
}

TEST_F(LuaManagerTest, PackedLobbyBundleFromFileStarts) {
  const auto src = root_ / "src";
  std::filesystem::create_directories(src / "common");
  std::ofstream(src / "main.bytes") << R"(
    Main = {Init = function() inited = true end}
    function Main.Start()
      ticks = 0
      Frame.AddUpdate(function() ticks = ticks + 1 end)
      Routine.Start(function() Routine.Frames(2); waited = true end)
    end
    return Main)";
  std::ofstream(src / "common" / "unused.bytes") << "return 1";
  const auto file = root_ / "hall_lua.u3d";
  std::string error;
  ASSERT_TRUE(engine::BundleWriter::PackFolder(src, file, 128, error)) << error;
  hostcore::ResourceManager::AddBundle("hall_lua.u3d", engine::AssetBundle::LoadFromFile(file.string(), 128), false);
  EXPECT_TRUE(hostcore::LuaLoader::inst().zipMap().count("common/unused.lua"));
  LuaManager::inst()->InitStart();
  EXPECT_TRUE(Eval<bool>("inited"));
  Step(3);
  EXPECT_TRUE(Eval<bool>("waited == true"));  // waits resume from Main's routines
  EXPECT_GE(Eval<int>("ticks"), 3);           // the driver runs the update list
}

TEST_F(LuaManagerTest, SyntaxErrorInMainStopsTheStart) {
  AddLobby("local Main = {\nreturn Main");
  int backs = 0;
  NotificationToLua::OnMenuBack = [&backs] { ++backs; };
  try {
    LuaManager::inst()->InitStart();
    FAIL() << "InitStart did not throw";
  } catch (const script::ScriptError& e) {
    EXPECT_NE(e.message().find("module 'Main' not found"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("unexpected symbol near 'return'"), std::string::npos) << e.message();
    EXPECT_NE(e.traceback().find("stack traceback:"), std::string::npos);
  }
  EXPECT_FALSE(LuaManager::isStartOk);
  EXPECT_EQ(hostcore::Main::Inst()->node()->GetComponent<script::FrameDriver>(), nullptr);
  ReleaseBackKey();
  EXPECT_EQ(backs, 0);
}

TEST_F(LuaManagerTest, AliasesLeaveOnlyThePlainNames) {
  AddLobby("return {Init = function() end, Start = function() end}");
  Lua().DoString("before = Tebrix_NotificationToLua.DelegateOnPause");
  LuaManager::inst()->InitStart();
  struct Case {
    const char* expr;
    const char* kind;
  };
  const Case cases[] = {
      {"NotificationToLua", "table"},          {"Tebrix_NotificationToLua", "nil"},
      {"MessageCenter", "table"},              {"Tebrix_MessageCenter", "nil"},
      {"MessageFunc", "table"},                {"Tebrix_MessageFunc", "nil"},
      {"LuaCallback", "table"},                {"HostCore", "table"},
      {"HostCore.Tebrix_GameManager", "nil"},  {"IO", "table"},
      {"IO.Tebrix_Launcher", "nil"},           {"Engine.Node", "table"},
      {"NotificationToLua.DelegateOnPause", "function"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval<std::string>(std::string("type(") + c.expr + ")"), c.kind) << c.expr;
  EXPECT_TRUE(Eval<bool>("NotificationToLua.DelegateOnPause == before"));
  // Every module exists; only aliases of classes without a binding yet are skipped.
  EXPECT_EQ(CountLines("attempt to index"), 0);
  EXPECT_EQ(CountLines("LuaWrapCompatible: skipped \"MessageCenter = Tebrix_MessageCenter\""), 0);
}

TEST_F(ScriptHostFixture, AliasScriptSkipsNamesWhoseModuleIsMissing) {
  script::LuaState bare;
  bare.DoString("IO = {Launcher = 'kept'}");
  const int failed = hostcore::LuaWrapCompatible::Run(bare);
  EXPECT_GT(failed, 0);
  EXPECT_EQ(CountLines("LuaWrapCompatible: skipped \"Engine.Node = Engine.Node\""), 1);
  EXPECT_EQ(CountLines("LuaWrapCompatible: skipped \"IO.Launcher = IO.Tebrix_Launcher\": "
                       "IO.Tebrix_Launcher is not registered"), 1);
  lua_State* L = bare.L();
  for (const char* module : {"HostCore", "IO", "Skeleton"}) {
    lua_getglobal(L, module);
    EXPECT_TRUE(lua_istable(L, -1)) << module;
    lua_pop(L, 1);
  }
  bare.DoString("assert(RichText == nil and NotificationToLua == nil and IO.Launcher == 'kept')");
}

TEST(AliasScript, IsFlatStatementsWithEveryAliasCleared) {
  const std::string& text = hostcore::LuaWrapCompatible::LuaWrapStr();
  EXPECT_NE(text.find("HostCore = HostCore or {}\r\nHostCore.ByteBuffer = HostCore.Tebrix_ByteBuffer\r\n"
                      "HostCore.Tebrix_ByteBuffer = nil\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nNotificationToLua = Tebrix_NotificationToLua\r\nTebrix_NotificationToLua = nil\r\n"),
            std::string::npos);
  EXPECT_EQ(hostcore::LuaWrapCompatible::Aliases().size(), 27u);
  EXPECT_TRUE(text.ends_with("\r\n"));
}

TEST_F(ScriptHostFixture, LookupsByDottedPath) {
  EXPECT_TRUE(LuaManager::GetFunction("print").IsNone());  // no state yet
  CreateManager();
  Lua().DoString("a = {b = {c = function() return 1 end, t = {}}}");
  EXPECT_FALSE(LuaManager::GetFunction("a.b.c").IsNone());
  EXPECT_TRUE(LuaManager::GetFunction("a.b.t").IsNone());
  EXPECT_TRUE(LuaManager::GetFunction("a.x.c").IsNone());
  EXPECT_FALSE(LuaManager::GetTable("a.b.t").IsNone());
  EXPECT_TRUE(LuaManager::GetTable("a.b.c").IsNone());
  EXPECT_EQ(CountLines("LuaManager.GetTable: no table at a.b.c"), 1);
  LuaManager::inst()->Close();
  EXPECT_TRUE(LuaManager::GetFunction("print").IsNone());
  EXPECT_EQ(hostcore::ScriptStateOwner::Current(), nullptr);
}

}  // namespace

namespace {

TEST_F(ScriptHostFixture, CloseClearsStaticScriptSlotsBeforeTheState) {
  CreateManager();
  Lua().DoString(R"(
    Tebrix_NotificationToLua.OnPause = function() end
    Tebrix_NotificationToLua.OnSocketMessage = function() end
    Tebrix_MessageCenter.Register('S', Tebrix_MessageFunc.New(function() end))
    Tebrix_MessageCenter.Post('S', {})
  )");
  script::LuaFunction outliving = Lua().GetFunction("print");
  LuaManager::inst()->Close();
  EXPECT_FALSE(static_cast<bool>(NotificationToLua::OnPause));
  EXPECT_TRUE(NotificationToLua::OnSocketMessage.IsNone());
  EXPECT_EQ(hostcore::MessageCenter::Count(), 0u);
  EXPECT_TRUE(outliving.IsNone());
  outliving.Dispose();  // the state is gone: a no-op
  hostcore::MessageCenter::DealMessage();
}

}  // namespace

namespace {

TEST_F(LuaManagerTest, FailingBackKeyHandlerIsLoggedAndTheFrameGoesOn) {
  AddLobby("Main = {Init = function() end, Start = function()\n"
           "  NotificationToLua.OnMenuBack = function() error('back failed') end end}\nreturn Main");
  LuaManager::inst()->InitStart();
  bool drained = false;
  engine::Input::Press(engine::KeyCode::Escape);
  Step();
  hostcore::Main::PendingAction([&drained] { drained = true; });  // drained in the back key's frame
  engine::Input::Release(engine::KeyCode::Escape);
  Step();
  EXPECT_TRUE(drained);
  EXPECT_EQ(CountLines("back failed"), 1);
}

}  // namespace
