// Module loads and the lobby bundle calls that scripts make after the start.
#include <gtest/gtest.h>

#include "GameManagerFixture.h"
#include "startup/EncryptionFile.h"

namespace {

using hostcore::GameManager;
using hostcore::ResourceManager;

// Drives GameManager's script-facing calls directly: loading a module, loading and unloading named
// lobby bundles, and reloading the lobby list. Each test writes lists and bundles into the data
// folder, starts a load, then steps frames until the callback has answered. Results are read from
// three places: the collected answers, the bundle sets in ResourceManager and the captured log.
// Module bundles and lobby bundles live in separate sets. The binding test at the end makes the
// same calls from a Lua script.
class ModulesTest : public GameManagerFixture {
 protected:
  void SetUp() override {
    // The base has to run first, since it creates the engine that the node below needs.
    GameManagerFixture::SetUp();
    // The fixture leaves the game manager's start hook unset, so stepping Main does not begin the
    // lobby start and the tests stay in control.
    engine::Node::New("Main")->AddComponent<hostcore::Main>();
    Step();
  }
  // Starts a module load whose answers are collected in `answers`.
  void Load(const std::string& module, const std::string& folder, std::vector<std::string>& answers) {
    // The vector is captured by reference and must outlive the load, which can answer frames
    // later.
    GameManager::LoadGameModule(module, folder, [&answers](const std::string& r) { answers.push_back(r); });
  }
  // Keeps the set's own order, so comparisons also check the order in which bundles were loaded.
  static std::vector<std::string> Names(const ResourceManager::BundleSet& set) {
    std::vector<std::string> out;
    for (const auto& [name, bundle] : set) out.push_back(name);
    return out;
  }
  // Writes one bundle per name plus the list that names them: module Fish in folder Fish gets
  // Fish/FishAssetsList.ini. Module bundles have no bytes in front, unlike lobby bundles.
  void WriteModule(const std::string& folder, const std::string& module, const std::vector<std::string>& bundles) {
    std::string list;
    for (const std::string& b : bundles) {
      list += b + ".u3d=1\n";
      WriteBundle(data() / folder / (b + ".u3d"), {{"x.txt", b}});
    }
    WriteText(data() / folder / (module + "AssetsList.ini"), list);
  }
};

TEST_F(ModulesTest, MissingModuleListAnswersNofile) {
  std::vector<std::string> answers;
  Load("Fish", "FishGame", answers);
  // The name is switched inside the call, before any frame and even though this module turns out
  // not to exist.
  EXPECT_EQ(hostcore::AppInfo::moduleName, "Fish");
  StepUntil([&] { return !answers.empty(); });
  EXPECT_EQ(answers, std::vector<std::string>{"nofile"});
  EXPECT_TRUE(Logged("[Error]!!游戏目录不存在：FishGame"));
}

TEST_F(ModulesTest, LoadsTheModuleBundlesAndAnswersOkDespiteBadOnes) {
  WriteModule("Fish", "Fish", {"fish_ui", "fish_scene"});
  // Replaces the list from WriteModule and puts the bad entries between the two good ones, so a
  // load that stopped at the first failure would miss fish_scene.
  WriteText(data() / "Fish" / "FishAssetsList.ini",
            "fish_ui.u3d=1\nbroken.u3d=1\nnotes.txt=1\nmissing.u3d=1\nfish_scene.u3d=1\n");
  WriteText(data() / "Fish" / "broken.u3d", "no zip");
  std::vector<std::string> answers;
  Load("Fish", "Fish", answers);
  StepUntil([&] { return !answers.empty(); });
  EXPECT_EQ(answers, std::vector<std::string>{"ok"});
  EXPECT_EQ(Names(ResourceManager::GameBundles()), (std::vector<std::string>{"fish_ui", "fish_scene"}));
  EXPECT_TRUE(Logged("[Error]--游戏资源bundle is null:broken.u3d"));
  EXPECT_TRUE(Logged("[Error]--游戏文件不存在:missing.u3d"));
  // The next module's load unloads this one's set at once.
  Load("Other", "Other", answers);
  // No frame is stepped in between: the old set must be gone when the call returns.
  EXPECT_TRUE(ResourceManager::GameBundles().empty());
}

TEST_F(ModulesTest, UseResourcesLoadAnswersOkAtOnce) {
  hostcore::AppConst::UseResourcesLoad = true;
  std::vector<std::string> answers;
  Load("Fish", "Fish", answers);
  // Checked without a Step, so the answer has to come from within the call.
  EXPECT_EQ(answers, std::vector<std::string>{"ok"});
  // A few more frames would bring out a second answer.
  Step(3);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ModulesTest, ANewerLoadSupersedesTheOlderOne) {
  WriteModule("A", "A", {"a_1", "a_2", "a_3"});
  WriteModule("B", "B", {"b_1"});
  std::vector<std::string> first, second;
  Load("A", "A", first);
  Step();  // A is part-way through its list
  Load("B", "B", second);
  StepUntil([&] { return !second.empty(); });
  // Gives the older load time to answer or add a bundle, had it gone on running.
  Step(5);
  // A superseded load stays silent: its callback gets neither ok nor an error, so a caller must
  // not wait for it.
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<std::string>{"ok"});
  // The bundles that A had already opened are gone as well.
  EXPECT_EQ(Names(ResourceManager::GameBundles()), std::vector<std::string>{"b_1"});
}

TEST_F(ModulesTest, ModuleNamesThatLeaveTheDataFolderAreRefused) {
  // The list and bundle really exist outside the data folder, so nofile can only come from the
  // refused name.
  WriteModule("../outside", "M", {"m_1"});
  WriteModule("Safe", "Safe", {});
  WriteText(data() / "Safe" / "SafeAssetsList.ini", "../../evil.u3d=1\n");
  WriteBundle(root() / "evil.u3d", {{"x.txt", "evil"}});
  std::vector<std::string> answers;
  Load("M", "../outside", answers);
  Load("../M", "Safe", answers);
  Load("Safe", "Safe", answers);
  StepUntil([&] { return answers.size() == 3; });
  // A refused folder or module name fails the whole load, while a refused entry inside a list is
  // passed over and the load still ends with ok.
  EXPECT_EQ(answers, (std::vector<std::string>{"nofile", "nofile", "ok"}));
  EXPECT_TRUE(ResourceManager::GameBundles().empty());
  EXPECT_EQ(Count("refused file name \"../outside\""), 1);
  EXPECT_EQ(Count("refused file name \"../MAssetsList.ini\""), 1);
  EXPECT_EQ(Count("refused file name \"../../evil.u3d\""), 1);
}

TEST_F(ModulesTest, LoadHallAssetBundleReadsNamedBundlesBehindTheirHeader) {
  WriteBundle(data() / "extra.u3d", {{"notice.txt", "hi"}});
  // Puts the header made from the file name in front, which LoadHallAssetBundle expects to take
  // off.
  hostcore::EncryptionFile::SaveEncryption((data() / "extra.u3d").string());
  WriteBundle(data() / "plain.u3d", {{"x.txt", "no header"}});  // loses its first bytes: no bundle
  int done = 0;
  // The file on disk is extra.u3d, so the capital E also checks that the name is lowered before
  // the lookup.
  GameManager::LoadHallAssetBundle({"Extra.u3d", "missing.u3d", "../extra.u3d"}, [&] { ++done; });
  EXPECT_EQ(done, 0);
  StepUntil([&] { return done > 0; });
  Step(3);
  // One call for the whole list, not one per name, and it comes although two of the three names
  // failed.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Names(ResourceManager::CommonBundles()), std::vector<std::string>{"extra"});
  EXPECT_NE(ResourceManager::LoadAsset("extra", "notice"), nullptr);
  EXPECT_TRUE(Logged("[Error]ExtractFile no bundle missing.u3d"));
  EXPECT_EQ(Count("refused file name \"../extra.u3d\""), 1);

  // Unloading takes the bundle's name without its extension, as it stands in the set.
  GameManager::UnloadHallAssetBundle({"extra"});
  EXPECT_TRUE(ResourceManager::CommonBundles().empty());
  // The callback may be null. The 9 letters of plain.u3d cost the file its first 9 bytes, so it no
  // longer opens as a bundle.
  GameManager::LoadHallAssetBundle({"plain.u3d"}, nullptr);
  Step(4);
  EXPECT_TRUE(Logged("[Error]ExtractFile no bundle plain.u3d"));
}

TEST_F(ModulesTest, ReloadReopensTheLobbyListAndAlwaysCallsBack) {
  int done = 0;
  GameManager::Inst().ReloadHallAssetBundles([&] { ++done; });
  Step();
  // Without a list there is nothing to load, but the callback must still come or a waiting script
  // would hang.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Count("[Error]GameManager.ReloadHallAssetBundles: no lobby list"), 1);

  WriteText(data() / "AssetsList.ini", "a.u3d=1\nb.u3d=1\n");
  WriteLobbyBundle(data() / "a.u3d", {{"x.txt", "a"}});
  WriteLobbyBundle(data() / "b.u3d", {{"x.txt", "b"}});
  GameManager::Inst().ReloadHallAssetBundles([&] { ++done; });
  StepUntil([&] { return done == 2; });
  EXPECT_EQ(Names(ResourceManager::CommonBundles()), (std::vector<std::string>{"a", "b"}));
  // Reloading over bundles that are already open must leave each in the set once, in list order.
  GameManager::Inst().ReloadHallAssetBundles([&] { ++done; });
  StepUntil([&] { return done == 3; });
  EXPECT_EQ(Names(ResourceManager::CommonBundles()), (std::vector<std::string>{"a", "b"}));
}

// A load that a script starts mid-frame opens its first bundle at that frame's end and each
// further one a frame later, never two in one frame.
TEST_F(ModulesTest, ModuleLoadsAndReloadsOpenOneBundlePerFrame) {
  WriteModule("Fish", "Fish", {"f_1", "f_2", "f_3"});
  WriteText(data() / "AssetsList.ini", "a.u3d=1\nb.u3d=1\nc.u3d=1\n");
  for (const char* name : {"a", "b", "c"}) WriteLobbyBundle(data() / (std::string(name) + ".u3d"), {{"x.txt", name}});
  std::vector<std::string> answers;
  int reloaded = 0;
  // Calling from the test body would start the loads between frames; a pending action starts them
  // in the middle of one, where the timing differs.
  hostcore::Main::PendingAction([&] {  // run inside the next frame, as a script's call is
    Load("Fish", "Fish", answers);
    GameManager::Inst().ReloadHallAssetBundles([&] { ++reloaded; });
  });
  StepUntil([&] { return !answers.empty() && reloaded > 0; });
  // Each load keeps its own pace, so module and lobby lines are checked apart; a shared list of
  // frames could hold the same frame twice.
  for (const char* set : {"module bundle f_", "lobby bundle "}) {
    SCOPED_TRACE(set);
    std::vector<std::int64_t> frames;
    for (const Line& l : Lines())
      if (l.text.find(std::string("loaded ") + set) != std::string::npos) frames.push_back(l.frame);
    // Stops here on a wrong count, since the next lines index up to frames[2].
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_EQ(frames[2], frames[1] + 1);
  }
  EXPECT_EQ(answers, std::vector<std::string>{"ok"});
  EXPECT_EQ(Names(ResourceManager::GameBundles()), (std::vector<std::string>{"f_1", "f_2", "f_3"}));
  EXPECT_EQ(Names(ResourceManager::CommonBundles()), (std::vector<std::string>{"a", "b", "c"}));
}

class GameManagerBindingTest : public GameManagerFixture {};

TEST_F(GameManagerBindingTest, ScriptsLoadModulesThroughThePlainName) {
  engine::Node::New("Main")->AddComponent<hostcore::Main>();
  // The start hook is unset here too, so the test itself opens the script bundle and calls
  // InitStart.
  auto* lua = engine::Node::New("GameManager")->AddComponent<hostcore::LuaManager>();
  WriteScriptBundle(
      root() / "hall_lua.u3d",
      "local M = {}\n"
      "function M.Init() end\n"
      "function M.Start()\n"
      "  assert(HostCore.GameManager.Inst ~= nil)\n"
      "  HostCore.GameManager.LoadGameModule('Fish', 'Fish', function(r) HostCore.Util.Log('answer ' .. r) end)\n"
      "  HostCore.GameManager.Inst:ReloadHallAssetBundles(function() HostCore.Util.Log('reloaded') end)\n"
      "  HostCore.GameManager.LoadHallAssetBundle({'none.u3d'})\n"
      "end\n"
      "return M\n");
  std::string error;
  // The offset of 128 skips the filler that WriteScriptBundle puts in front of the zip data.
  ResourceManager::AddBundle("hall_lua.u3d",
                             engine::AssetBundle::LoadFromFile((root() / "hall_lua.u3d").string(), 128, error), false);
  Step();
  lua->InitStart();
  StepUntil([&] { return Count("answer ") > 0 && Count("reloaded") > 0; });
  // No Fish list was written, so the script gets nofile; the reload likewise finds no lobby list
  // and still calls back.
  EXPECT_TRUE(Logged("[Log]answer nofile"));
  EXPECT_TRUE(Logged("[Log]reloaded"));
  EXPECT_TRUE(Logged("[Error]ExtractFile no bundle none.u3d"));
}

}  // namespace
