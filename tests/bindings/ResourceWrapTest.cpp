// HostCore.Tebrix_ResourceManager, Tebrix_SceneManager and Tebrix_SoundManager from scripts:
// loads answer engine objects, script callbacks run on the main thread in the right frame,
// and the hand-written argument checks.

#include "BindingsFixture.h"
#include "engine/AudioSource.h"

using RM = hostcore::ResourceManager;
using hostcore::SoundManager;

namespace {

// Builds a wave file in memory: 8-bit mono at 100 samples a second, so a frame is one byte.
// Wav(20) holds 20 data bytes, lasts 0.2 seconds and has 36 + 20 = 56 in its size field. The
// samples are 0x80, which is silence in unsigned 8-bit sound.
std::string Wav(int frames) {
  std::string v = "RIFF";
  // Writes the low n bytes of x, lowest first, as the format requires: 56 over four bytes becomes
  // 56, 0, 0, 0.
  auto put = [&](uint32_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(char(x >> (8 * i)));
  };
  put(36 + uint32_t(frames), 4);
  v += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(100, 4), put(100, 4), put(1, 2), put(8, 2);
  v += "data";
  put(uint32_t(frames), 4);
  return v + std::string(size_t(frames), '\x80');
}

// Registers one bundle holding a text, a prefab and a short sound before each test, so loads need
// no files of their own.
class ResourceWrapTest : public BindingsFixture {
 protected:
  void SetUp() override {
    BindingsFixture::SetUp();
    // Both volumes are static, so the 0.5 set by the sound test would otherwise carry over into
    // later tests.
    SoundManager::_volume = 1;
    SoundManager::_effectVolume = 1;
    RM::AddBundle("ui.u3d",
                  Bundle("ui", {{"Icons/Coin.txt", "gold"}, {"Panel.node.json", R"({"name": "P"})"},
                                {"hit.wav", Wav(20)}}),
                  false);
  }
};

TEST_F(ResourceWrapTest, SynchronousLoadsAnswerEngineObjects) {
  Run("RM = HostCore.Tebrix_ResourceManager; coin = RM.LoadAsset('ui', 'Icons/Coin.txt')");
  EXPECT_EQ(Eval<std::string>("coin.name"), "Coin");
  // The short name finds Icons/Coin.txt without its folder, extension or capital letter, and both
  // spellings answer the same object.
  EXPECT_TRUE(Eval<bool>("RM.LoadAsset('ui', 'coin') == coin"));
  EXPECT_TRUE(Eval<bool>("RM.LoadAsset('ui', 'missing') == nil and RM.LoadAssetBundle('nope') == nil"));
  EXPECT_EQ(Eval<std::string>("RM.LoadAssetBundle('UI').name"), "ui");
  Run("RM.LoadAssets('ui', {'coin', 'missing'}, function(list) got = list end)");
  EXPECT_EQ(Eval<int>("got.Length"), 2);
  // The list keeps the order of the request, and a missing asset leaves nil in its place instead
  // of shortening the list.
  EXPECT_TRUE(Eval<bool>("got[0] == coin and got[1] == nil"));
}

TEST_F(ResourceWrapTest, AddBundleFromAScriptTakesOnlyBundles) {
  Run("RM = HostCore.Tebrix_ResourceManager; RM.AddBundle('copy.u3d', RM.LoadAssetBundle('ui'), true)");
  EXPECT_EQ(Eval<std::string>("RM.LoadAssetBundle('copy').name"), "copy");
  // A node is an engine object too, so this shows that the check looks at the actual type.
  EXPECT_NE(ErrorOf("RM.AddBundle('x', Engine.Node.New('n'), false)").find("is not an asset bundle"),
            std::string::npos);
  EXPECT_NE(ErrorOf("RM.AddBundle('x', nil, false)"), "");
  // Unloading uses the name given to AddBundle, extension included, while loading used the short
  // 'copy'.
  Run("RM.UnloadBundle('copy.u3d', true)");
  EXPECT_TRUE(Eval<bool>("RM.LoadAssetBundle('copy') == nil"));
}

TEST_F(ResourceWrapTest, AsynchronousLoadsCallBackWithTheAssetOrNil) {
  Run("RM = HostCore.Tebrix_ResourceManager; calls = 0;"
      "RM.LoadAssetAsync('ui', 'coin', function(a) one = a; calls = calls + 1 end);"
      "RM.LoadAssetAsync('ui', 'missing', function(a) none = a; calls = calls + 1 end);"
      "RM.LoadAssetsAsync('ui', {'missing', 'coin'}, function(list) all = list end)");
  // The wait is limited to 10 frames, so a callback that never comes fails the test instead of
  // hanging it.
  for (int i = 0; i < 10 && Eval<int>("calls") < 2; ++i) Step();
  EXPECT_EQ(Eval<int>("calls"), 2);
  EXPECT_EQ(Eval<std::string>("one.name"), "Coin");
  // `none` would also be nil if its callback had never run; the count of 2 above is what proves
  // that it did.
  EXPECT_TRUE(Eval<bool>("none == nil"));
  for (int i = 0; i < 10 && Eval<bool>("all == nil"); ++i) Step();
  EXPECT_TRUE(Eval<bool>("all.Length == 2 and all[0] == nil and all[1] == one"));
  // Now cached: the callback runs before the call returns.
  Run("RM.LoadAssetAsync('ui', 'coin', function(a) cached = a end)");
  EXPECT_TRUE(Eval<bool>("cached == one"));
}

TEST_F(ResourceWrapTest, LoadPrefabTakesTwoToFiveArguments) {
  Run("RM = HostCore.Tebrix_ResourceManager; p = RM.LoadPrefab('ui', 'Panel');"
      "parent = Engine.Node.New('Root'); q = RM.LoadPrefab('ui', 'Panel', parent.transform, 'Named', nil)");
  // Without a name argument the node is called after the asset, Panel, and not P as in the
  // prefab's own data.
  EXPECT_EQ(Eval<std::string>("p.node.name"), "Panel");
  EXPECT_EQ(Eval<std::string>("q.node.name"), "Named");
  EXPECT_TRUE(Eval<bool>("q.parent == parent.transform"));
  EXPECT_TRUE(Eval<bool>("RM.LoadPrefab('ui', 'Missing') == nil"));
  // One argument and six arguments, the counts just outside the accepted range.
  for (const char* code : {"RM.LoadPrefab('ui')", "RM.LoadPrefab('ui', 'Panel', nil, nil, nil, nil)"})
    EXPECT_NE(ErrorOf(code).find("invalid arguments to method: HostCore.Tebrix_ResourceManager.LoadPrefab"),
              std::string::npos)
        << code;
}

TEST_F(ResourceWrapTest, ChangeSceneCallsBackOnTheFrameAfterTheLoad) {
  engine::SceneLoader::Register("Lobby", [] { engine::Node::New("LobbyRoot"); });
  Run("SM = HostCore.Tebrix_SceneManager; SM.ChangeScene('Lobby', false, function() done = Engine.Time.frameCount end)");
  // The new name is already visible when ChangeScene returns, before a frame has been stepped.
  EXPECT_EQ(Eval<std::string>("SM.GetCurSceneName()"), "Lobby");
  const int start = Eval<int>("Engine.Time.frameCount");
  for (int i = 0; i < 5 && Eval<bool>("done == nil"); ++i) Step();
  // The callback recorded the frame it ran in: exactly one after the frame of the request, neither
  // inside the call nor later.
  EXPECT_EQ(Eval<int>("done"), start + 1);
  EXPECT_EQ(ErrorOf("SM.ChangeScene('Lobby', true, nil)"), "");
  // Lets the second change run its course, so a nil callback that was wrongly called would show up
  // here.
  Step(5);
}

TEST_F(ResourceWrapTest, ExtraEffectSourcesReachScriptsAndStopOnce) {
  Run("SD = HostCore.Tebrix_SoundManager; s = SD.PlayExtendSound('hit', 0.25, 'ui'); SD.SetSoundVolume(0.5)");
  ASSERT_EQ(SoundManager::extraSources().size(), 1u);
  // The source started at 0.25; the later SetSoundVolume(0.5) overrides it, so sources that are
  // already playing are updated.
  EXPECT_FLOAT_EQ(SoundManager::extraSources()[0]->volume(), 0.5f);
  EXPECT_TRUE(Eval<bool>("SD.PlayExtendSound('nothing', 1, 'ui') == nil"));
  Run("SD.StopExtendSound(s)");
  Step();
  EXPECT_TRUE(SoundManager::extraSources().empty());
  // Stopping the same source again, or nil, does nothing and raises no error; a value of the wrong
  // type does, as the next check shows.
  EXPECT_EQ(ErrorOf("SD.StopExtendSound(s); SD.StopExtendSound(nil)"), "");
  EXPECT_NE(ErrorOf("SD.StopExtendSound('s')").find("AudioSource expected"), std::string::npos);
}

}  // namespace
