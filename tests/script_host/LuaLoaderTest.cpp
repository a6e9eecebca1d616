#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ScriptHostFixture.h"
#include "tests/support/TempDir.h"

using hostcore::LuaFileUtils;
using hostcore::LuaLoader;

TEST(ScriptKey, IsThePathBelowTheBundleFolderWithBytesAsLua) {
  struct Case {
    const char* path;
    const char* bundle;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"assets/x/hall_lua/ui/main.bytes", "hall_lua", "ui/main.lua"},
      {"assets/hall_lua/main.bytes", "hall_lua", "main.lua"},
      {"assets/hall_lua/a.bytes.bytes", "hall_lua", "a.lua.lua"},
      // Asset paths are lower case; the bundle list may not be.
      {"assets/hall_lua/common/util.bytes", "Hall_Lua", "common/util.lua"},
      {"assets/other/util.bytes", "hall_lua", std::nullopt},
      {"assets/hall_luax/util.bytes", "hall_lua", std::nullopt},
      {"hall_lua", "hall_lua", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LuaFileUtils::ScriptKey(c.path, c.bundle), c.key) << c.path;
}

class LuaLoaderTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    CreateManager();
    LuaLoader::inst().AddSearchBundle("hall_lua",
                                      MakeBundle({{"assets/hall_lua/main.bytes", "return 'main'"},
                                                  {"assets/hall_lua/common/util.bytes", "return 'common util'"},
                                                  {"assets/hall_lua/cfg/txt.bytes", "return 'cfg'"},
                                                  {"assets/hall_lua/bad.bytes", "local x = = 1"}}),
                                      false);
    LuaLoader::inst().AddSearchBundle("game_lua",
                                      MakeBundle({{"assets/game_lua/common/util.bytes", "return 'module util'"},
                                                  {"assets/game_lua/game/only.bytes", "return 'only'"}}),
                                      true);
    Lua().DoString(R"(
      loaded = {}
      function _vLualoadedFinish(n) loaded[#loaded + 1] = 'common:' .. n end
      function _vModuleLualoadedFinish(n) loaded[#loaded + 1] = 'module:' .. n end
      function fresh(name) package.loaded[name] = nil; loaded = {}; return require(name) end
    )");
  }
  std::string Loaded() { return Eval<std::string>("table.concat(loaded, ',')"); }
};

TEST_F(LuaLoaderTest, RequireFindsKeysAndReportsTheDottedName) {
  struct Case {
    const char* module;
    const char* result;
    const char* loaded;
  };
  const Case cases[] = {
      {"Main", "main", "common:Main"},
      {"common.util", "common util", "common:common.util"},  // the common map wins
      {"common/util", "common util", "common:common.util"},
      {"cfg.txt", "cfg", "common:cfg.txt"},  // cfg/txt.lua: no "." survives
      {"game.only", "only", "module:game.only"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Eval<std::string>(std::string("fresh('") + c.module + "')"), c.result) << c.module;
    EXPECT_EQ(Loaded(), c.loaded) << c.module;
  }
}

TEST_F(LuaLoaderTest, CompileErrorReachesRequireAfterOneLoadedCall) {
  Lua().DoString("ok, err = pcall(fresh, 'bad')");
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_NE(Eval<std::string>("err").find("unexpected symbol near '='"), std::string::npos) << Eval<std::string>("err");
  EXPECT_EQ(Loaded(), "common:bad");
}

TEST_F(LuaLoaderTest, MissingModuleFallsThroughWithoutLoadedCall) {
  Lua().DoString("ok, err = pcall(fresh, 'nowhere.at_all')");
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_NE(Eval<std::string>("err").find("module 'nowhere.at_all' not found"), std::string::npos);
  EXPECT_EQ(Loaded(), "");
}

TEST_F(LuaLoaderTest, UndefinedLoadedHooksAreNoError) {
  Lua().DoString("_vLualoadedFinish = nil; _vModuleLualoadedFinish = nil");
  EXPECT_EQ(Eval<std::string>("fresh('game.only')"), "only");
}

TEST_F(LuaLoaderTest, SecondModuleBundleReplacesOnlyTheModuleMap) {
  LuaLoader::inst().AddSearchBundle("next_lua", MakeBundle({{"assets/next_lua/next.bytes", "return 'next'"}}), true);
  const auto& module = LuaLoader::inst().moduleZipMap();
  EXPECT_EQ(module.size(), 1u);
  EXPECT_TRUE(module.count("next.lua"));
  EXPECT_EQ(LuaLoader::inst().zipMap().size(), 4u);
  Lua().DoString("ok = pcall(fresh, 'game.only')");
  EXPECT_FALSE(Eval<bool>("ok"));
}

TEST_F(LuaLoaderTest, AssetOutsideTheBundleFolderIsSkippedWithAWarning) {
  LuaLoader::inst().AddSearchBundle("odd_lua",
                                    MakeBundle({{"assets/elsewhere/x.bytes", "return 1"},
                                                {"assets/odd_lua/y.bytes", "return 2"}}),
                                    false);
  EXPECT_FALSE(LuaLoader::inst().zipMap().count("x.lua"));
  EXPECT_FALSE(LuaLoader::inst().zipMap().count("elsewhere/x.lua"));
  EXPECT_TRUE(LuaLoader::inst().zipMap().count("y.lua"));
  EXPECT_EQ(CountLines("[Warn]LuaLoader: assets/elsewhere/x.bytes is not below /odd_lua/"), 1);
}

TEST_F(LuaLoaderTest, BundleIsUnloadedOnceItsScriptsAreCopied) {
  engine::Handle<engine::AssetBundle> bundle(MakeBundle({{"assets/u_lua/a.bytes", "return 1"}}));
  LuaLoader::inst().AddSearchBundle("u_lua", bundle.get(), false);
  EXPECT_TRUE(!bundle || !bundle->isOpen());
}

TEST_F(LuaLoaderTest, DofileOfAMissingScriptNamesWhereItLooked) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"missing.lua", "cannot open missing.lua: No such file or directory\n\tno file 'missing.lua' in lua.engine3d"},
      {"ui/panels/x.lua",
       "cannot open ui/panels/x.lua: No such file or directory\n\tno file 'x.lua' in lua_ui_panels.engine3d"},
  };
  for (const Case& c : cases) {
    Lua().DoString(std::string("ok, err = pcall(dofile, '") + c.name + "')");
    EXPECT_EQ(Eval<std::string>("err"), c.text);
  }
  EXPECT_EQ(Eval<std::string>("dofile('main.lua')"), "main");
}

TEST_F(LuaLoaderTest, PrecompiledScriptIsRefused) {
  const std::string bytecode = Eval<std::string>("string.dump(function() return 'compiled' end)");
  LuaLoader::inst().AddSearchBundle("bc_lua", MakeBundle({{"assets/bc_lua/compiled.bytes", bytecode}}), false);
  Lua().DoString("ok, err = pcall(fresh, 'compiled')");
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_NE(Eval<std::string>("err").find("precompiled bytecode is not accepted"), std::string::npos);
}

class FileModeTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    std::filesystem::create_directories(root_ / "lua" / "ui");
    std::ofstream(root_ / "lua" / "ui" / "Panel.lua") << "return 'panel'";
    std::ofstream(root_ / "secret.lua") << "return 'outside'";
    LuaLoader::inst().beZip = false;
  }
  void TearDown() override {
    LuaLoader::inst().beZip = true;
    ScriptHostFixture::TearDown();
  }
  halltest::TempDir temp_{"scripthost-"};
  std::filesystem::path root_ = temp_.path();
};

TEST_F(FileModeTest, SearchPathsResolveNamesAndRefuseEscapes) {
  LuaLoader& loader = LuaLoader::inst();
  EXPECT_TRUE(loader.AddSearchPath((root_ / "lua").string(), false));
  EXPECT_FALSE(loader.AddSearchPath((root_ / "lua").string() + "/", true));
  EXPECT_EQ(loader.searchPaths().size(), 1u);
  EXPECT_EQ(loader.GetFullPathFileName("ui/Panel.lua"), (root_ / "lua" / "ui" / "Panel.lua").string());
  bool isModule = true;
  EXPECT_EQ(loader.ReadFile("ui/Panel.lua", isModule), "return 'panel'");
  EXPECT_FALSE(isModule);
  // A NUL would cut the name short at the file system: "ui/Panel.lua\0.txt" must not reach Panel.lua.
  for (const std::string& name : std::vector<std::string>{"../secret.lua", "ui/../../secret.lua", (root_ / "secret.lua").string(),
                                                          std::string("ui/Panel.lua\0.txt", 17)})
    EXPECT_EQ(loader.GetFullPathFileName(name), "") << name;
  EXPECT_EQ(loader.GetFullPathFileName(""), "");
  loader.RemoveSearchPath((root_ / "lua").string());
  EXPECT_TRUE(loader.searchPaths().empty());
}

TEST_F(FileModeTest, ModuleScriptPathIsReplacedNotStacked) {
  hostcore::AppConst::LuaBundleMode = false;
  CreateManager();
  const std::string saved = hostcore::AppConst::GamePath();
  hostcore::AppConst::GamePath() = (root_ / "lua").string();
  hostcore::LuaManager::inst()->InitGameLuaPath();
  hostcore::LuaManager::inst()->InitGameLuaPath();
  hostcore::AppConst::GamePath() = saved;
  hostcore::AppConst::LuaBundleMode = true;
  const auto& paths = LuaLoader::inst().searchPaths();
  EXPECT_EQ(std::count(paths.begin(), paths.end(), (root_ / "lua" / "Script").string() + "/"), 1);
}

TEST_F(ScriptHostFixture, BundleModeModulePathChangesNoSearchPath) {
  CreateManager().InitGameLuaPath();
  EXPECT_TRUE(LuaLoader::inst().searchPaths().empty());
}
