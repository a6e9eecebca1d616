// The start-up road: the build stamp, the release of the package and the load of the lobby.
#include <gtest/gtest.h>

#include "GameManagerFixture.h"
#include "engine/Screen.h"
#include "startup/ResBuildTime.h"

namespace {

using hostcore::GameManager;
using hostcore::ResourceManager;

const std::string kStamp(hostcore::ResBuildTime::BuildTime);

class StartupTest : public GameManagerFixture {
 protected:
  // A package with the lobby list, one script bundle and one asset bundle.
  void WritePackage() {
    WriteText(pkg() / "AssetsList.ini", "hall_lua.u3d=1,2\r\nui.u3d=3\r\n");
    WriteScriptBundle(pkg() / "hall_lua.u3d");
    WriteLobbyBundle(pkg() / "ui.u3d", {{"hello.txt", "hi"}});
  }
  bool ScriptsStarted() { return Count("script Main.Start") > 0; }
};

TEST_F(StartupTest, StampDecidesTheReleaseAndIsWrittenAfterTheLoad) {
  struct Case {
    const char* stamp;  // nullptr: no stamp file
    bool debugMode;
    bool release;
    bool stampAfterConstruction;
  } cases[] = {
      {nullptr, false, true, false},
      {nullptr, true, true, false},
      {"2020-01-01 00:00:00", false, true, false},
      {"2020-01-01 00:00:00", true, true, false},
      {kStamp.c_str(), false, false, true},
      {kStamp.c_str(), true, true, true},
  };
  WriteText(pkg() / "AssetsList.ini", "");
  engine::Node::New("Main")->AddComponent<hostcore::Main>();
  Step();
  int loads = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stamp ? c.stamp : "no stamp") + (c.debugMode ? " debug" : ""));
    std::filesystem::remove_all(data());
    std::filesystem::create_directories(data());
    if (c.stamp) WriteText(data() / "buildtime.txt", c.stamp);
    hostcore::AppConst::DebugMode = c.debugMode;
    GameManager::SetInst(nullptr);
    EXPECT_EQ(GameManager::Inst().needReleaseFile(), !c.stamp || kStamp != c.stamp);
    EXPECT_EQ(Exists(data() / "buildtime.txt"), c.stampAfterConstruction);
    GameManager::Start();
    ++loads;
    StepUntil([&] { return Count("starting the scripts") == loads; });
    EXPECT_EQ(Exists(data() / "AssetsList.ini"), c.release);
    EXPECT_EQ(ReadText(data() / "buildtime.txt"), kStamp);
  }
}

// The stamp says the data folder holds the whole package: a release that missed its list or
// any file a list names leaves it unwritten, keeps what it did copy, and the next start
// releases again.
TEST_F(StartupTest, StampIsWrittenOnlyAfterACompleteRelease) {
  namespace fs = std::filesystem;
  using Spoil = void (*)(const fs::path& pkg, const fs::path& data);
  struct Case {
    const char* what;
    Spoil spoil;       // spoils the complete package, or nothing
    bool stamp;
    const char* kept;  // a file released before the miss, or nothing
  } cases[] = {
      {"complete", nullptr, true, nullptr},
      {"no lobby list", [](const fs::path& p, const fs::path&) { fs::remove(p / "AssetsList.ini"); }, false, nullptr},
      {"unreadable lobby list",
       [](const fs::path& p, const fs::path&) {
         fs::remove(p / "AssetsList.ini");
         fs::create_directories(p / "AssetsList.ini");
       },
       false, nullptr},
      {"a listed bundle missing", [](const fs::path& p, const fs::path&) { fs::remove(p / "ui.u3d"); }, false,
       "hall_lua.u3d"},
      {"a module's bundle missing", [](const fs::path& p, const fs::path&) { fs::remove(p / "Hall" / "h.u3d"); },
       false, "ui.u3d"},
      {"a refused name",
       [](const fs::path& p, const fs::path&) { WriteText(p / "AssetsList.ini", "ui.u3d=1\n../up.u3d=2\n"); }, false,
       "ui.u3d"},
      {"a target that cannot be written",
       [](const fs::path&, const fs::path& d) { WriteText(d / "ui.u3d" / "x", "a folder in its place"); }, false,
       "hall_lua.u3d"},
      {"no module list (none is needed)", [](const fs::path& p, const fs::path&) { fs::remove_all(p / "Hall"); },
       true, nullptr},
  };
  auto writePackage = [&] {
    fs::remove_all(pkg());
    WritePackage();
    WriteText(pkg() / "Hall" / "HallAssetsList.ini", "h.u3d=1\n");
    WriteText(pkg() / "Hall" / "h.u3d", "module bytes");
  };
  engine::Node::New("Main")->AddComponent<hostcore::Main>();
  Step();
  int loads = 0;
  auto start = [&] {
    GameManager::SetInst(nullptr);
    GameManager::Start();
    ++loads;
    StepUntil([&] { return Count("starting the scripts") == loads; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data());
    writePackage();
    if (c.spoil) c.spoil(pkg(), data());
    start();
    EXPECT_EQ(Exists(data() / "buildtime.txt"), c.stamp);
    if (c.kept) {
      EXPECT_TRUE(Exists(data() / c.kept));
    }
    if (c.stamp) continue;
    // Mended, the next start releases again and writes the stamp.
    writePackage();
    fs::remove_all(data() / "ui.u3d");
    const int releases = Count("releasing the package");
    start();
    EXPECT_EQ(Count("releasing the package"), releases + 1);
    EXPECT_EQ(ReadText(data() / "buildtime.txt"), kStamp);
  }
  // A stamp that cannot be written after a complete release is logged.
  fs::remove_all(data());
  fs::create_directories(data() / "buildtime.txt");
  start();
  EXPECT_EQ(Count("[Error]GameManager: cannot write the build stamp"), 1);
}

TEST_F(StartupTest, FirstStartReleasesLoadsAndStartsTheScripts) {
  WritePackage();
  WriteText(pkg() / "Hall" / "HallAssetsList.ini", "h.u3d=1\nh.txt=2\nnone.u3d=3\n");
  WriteText(pkg() / "Hall" / "h.u3d", "module bytes");
  WriteText(pkg() / "Hall" / "h.txt", "not copied");
  CreateClient();
  StepUntil([&] { return ScriptsStarted(); });
  EXPECT_EQ(engine::Time::targetFrameRate(), hostcore::AppConst::GameFrameRate);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_TRUE(engine::Screen::fullScreen());
  EXPECT_EQ(ReadText(data() / "AssetsList.ini"), "hall_lua.u3d=1,2\r\nui.u3d=3\r\n");
  EXPECT_EQ(ReadText(data() / "ui.u3d"), ReadText(pkg() / "ui.u3d"));
  EXPECT_EQ(ReadText(data() / "Hall" / "h.u3d"), "module bytes");
  EXPECT_FALSE(Exists(data() / "Hall" / "h.txt"));
  const std::string www = hostcore::Util::wwwPath();
  EXPECT_TRUE(Logged("[Warn]本地文件不存在 " + www + "Hall/none.u3d"));
  EXPECT_FALSE(Exists(data() / "buildtime.txt"));  // none.u3d did not come: the next start releases again
  EXPECT_EQ(Count("script Main.Init"), 1);
  EXPECT_TRUE(hostcore::LuaManager::isStartOk);
  EXPECT_EQ(ResourceManager::CommonBundles().size(), 1u);  // the script bundle went to the loader
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(StartupTest, OnIosTheReleaseCopiesThePackageFilesDirectly) {
  engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  hostcore::Util::InitFolders();
  WritePackage();
  CreateClient();
  StepUntil([&] { return ScriptsStarted(); });
  EXPECT_EQ(ReadText(data() / "ui.u3d"), ReadText(pkg() / "ui.u3d"));
  EXPECT_EQ(Count("script Main.Start"), 1);
}

TEST_F(StartupTest, ReleaseCopiesListsAndBundlesOnlyAndWarnsOfMissingSources) {
  WriteText(pkg() / "AssetsList.ini", "a.u3d=1\nclip.mp4=2\nnotes.txt=3\nmissing.u3d=4\n");
  WriteText(pkg() / "a.u3d", "A");
  WriteText(pkg() / "clip.mp4", "M");
  WriteText(pkg() / "notes.txt", "N");
  CreateClient();
  StepUntil([&] { return Count("starting the scripts") > 0; });
  const std::string www = hostcore::Util::wwwPath();
  EXPECT_TRUE(Exists(data() / "a.u3d"));
  EXPECT_FALSE(Exists(data() / "clip.mp4"));
  EXPECT_FALSE(Exists(data() / "notes.txt"));
  EXPECT_TRUE(Logged("[Warn]本地文件不存在 " + www + "missing.u3d"));
  EXPECT_TRUE(Logged("[Warn]本地ini不存在 " + www + "Hall/HallAssetsList.ini"));
  EXPECT_TRUE(Logged("[Error]ExtractFile no bundle a.u3d"));  // "A" is no bundle
  EXPECT_TRUE(Logged("[Error]ExtractFile no bundle clip.mp4"));
  EXPECT_EQ(Count("ExtractFile no bundle notes.txt"), 0);
}

TEST_F(StartupTest, MissingLobbyListStillStartsTheScripts) {
  CreateClient();
  Step();
  // The scripts arrived some other way; the load must still start them.
  std::string error;
  WriteScriptBundle(root() / "hall_lua.u3d");
  auto* bundle = engine::AssetBundle::LoadFromFile((root() / "hall_lua.u3d").string(), 128, error);
  ASSERT_NE(bundle, nullptr) << error;
  ResourceManager::AddBundle("hall_lua.u3d", bundle, false);
  StepUntil([&] { return ScriptsStarted(); });
  EXPECT_TRUE(Logged("[Warn]本地ini不存在 " + hostcore::Util::wwwPath() + "AssetsList.ini"));
  EXPECT_TRUE(Logged("[Error]GameManager: the package has no lobby list AssetsList.ini"));
  EXPECT_EQ(Count("script Main.Start"), 1);
  EXPECT_FALSE(Exists(data() / "buildtime.txt"));
}

TEST_F(StartupTest, EqualStampLoadsOneBundlePerFrameThenStartsTheScriptsOnce) {
  WriteText(data() / "buildtime.txt", kStamp);
  WriteText(data() / "AssetsList.ini", "a.u3d=1\nb.u3d=1\nmissing.u3d=1\nhall_lua.u3d=1\nc.u3d=1\nv.mp4=1\n");
  for (const char* name : {"a", "b", "c"}) WriteLobbyBundle(data() / (std::string(name) + ".u3d"), {{"x.txt", name}});
  WriteLobbyBundle(data() / "v.mp4", {{"x.txt", "an .mp4 entry opens as a bundle too"}});
  WriteScriptBundle(data() / "hall_lua.u3d");
  WriteText(pkg() / "AssetsList.ini", "never.u3d=1");
  CreateClient();
  StepUntil([&] { return ScriptsStarted(); });
  Step(3);
  EXPECT_TRUE(Logged("[Log]GameManager: build stamp unchanged, release skipped"));
  EXPECT_FALSE(Exists(data() / "never.u3d"));
  const std::int64_t a = FrameOf("loaded lobby bundle a.u3d");
  ASSERT_GT(a, 0);
  EXPECT_EQ(FrameOf("loaded lobby bundle b.u3d"), a + 1);
  EXPECT_EQ(FrameOf("ExtractFile no bundle missing.u3d"), a + 2);
  EXPECT_EQ(FrameOf("loaded lobby bundle c.u3d"), a + 4);  // hall_lua.u3d took frame a + 3
  EXPECT_EQ(FrameOf("loaded lobby bundle v.mp4"), a + 5);
  EXPECT_GE(FrameOf("script Main.Start"), a + 5);
  EXPECT_EQ(Count("script Main.Start"), 1);
  ASSERT_EQ(ResourceManager::CommonBundles().size(), 4u);
  EXPECT_EQ(ResourceManager::CommonBundles()[0].first, "a");
}

TEST_F(StartupTest, UseResourcesLoadStartsTheScriptsAtOnce) {
  hostcore::AppConst::UseResourcesLoad = true;
  WritePackage();
  CreateClient();
  std::string error;
  auto* scripts = engine::AssetBundle::LoadFromFile((pkg() / "hall_lua.u3d").string(), 128, error);
  ASSERT_NE(scripts, nullptr) << error;
  ResourceManager::AddBundle("hall_lua.u3d", scripts, false);
  Step(2);  // the splash-free client: Main's first frame is frame 1
  EXPECT_EQ(FrameOf("script Main.Start"), 1);
  EXPECT_FALSE(Exists(data() / "AssetsList.ini"));
  EXPECT_FALSE(Exists(data() / "buildtime.txt"));
  EXPECT_TRUE(ResourceManager::CommonBundles().empty());
}

// A target that cannot be written (its folder is taken by a file) is logged; the release goes
// on with the next file and the load still starts the scripts, leaving the stamp unwritten.
TEST_F(StartupTest, AnUnwritableTargetNeverStopsTheStart) {
  WritePackage();
  WriteText(pkg() / "AssetsList.ini", "sub/x.u3d=1\nhall_lua.u3d=2\nui.u3d=3\n");
  WriteText(pkg() / "sub" / "x.u3d", "x");
  WriteText(pkg() / "Hall" / "HallAssetsList.ini", "h.u3d=1\n");
  WriteText(data() / "sub", "a file where the folder goes");
  WriteText(data() / "Hall", "a file where the folder goes");
  std::filesystem::create_directories(data() / "buildtime.txt");
  CreateClient();
  StepUntil([&] { return ScriptsStarted(); });
  EXPECT_EQ(Count("script Main.Start"), 1);
  EXPECT_EQ(ReadText(data() / "ui.u3d"), ReadText(pkg() / "ui.u3d"));  // the entry after the failed one
  EXPECT_EQ(ReadText(data() / "sub"), "a file where the folder goes");
  EXPECT_EQ(Count("[Error]GameManager.ReleaseFile: cannot write " + (data() / "sub" / "x.u3d").string()), 1);
  EXPECT_EQ(Count("[Error]GameManager.ReleaseFile: cannot write " + (data() / "Hall" / "HallAssetsList.ini").string()), 1);
  EXPECT_EQ(Count("[Error]GameManager: cannot write the build stamp"), 0);
  EXPECT_EQ(Count("[Warn]GameManager: the release is incomplete"), 1);
}

TEST_F(StartupTest, ListNamesThatLeaveTheDataFolderAreRefused) {
  WriteText(root() / "evil.u3d", "outside");
  WriteText(pkg() / "AssetsList.ini", "../evil.u3d=1\n/abs.u3d=1\nsub\\x.u3d=1\nok.u3d=1\n");
  WriteText(pkg() / "ok.u3d", "fine");
  WriteText(data() / ".." / "victim.u3d", "keep");
  CreateClient();
  StepUntil([&] { return Count("starting the scripts") > 0; });
  EXPECT_FALSE(Exists(root() / "data" / "evil.u3d"));
  EXPECT_EQ(ReadText(root() / "data" / "victim.u3d"), "keep");
  EXPECT_TRUE(Exists(data() / "ok.u3d"));
  EXPECT_EQ(Count("refused file name \"../evil.u3d\""), 2);  // by the release and by the load
  EXPECT_EQ(Count("refused file name \"/abs.u3d\""), 2);
  EXPECT_EQ(Count("refused file name \"sub\\x.u3d\""), 2);
}

}  // namespace
