/*
 * Drives scene changes and audio playback by stepping the engine with fixed time slices, so each
 * result can be worked out by hand. Scenes come either from builders registered by name or from
 * bundle files, and small behaviours act inside callbacks to hit the awkward moments: a load
 * requested during a frame, or a bundle unloaded while its scene is being built. Registered
 * builders and open bundles are shared state, so the scene fixture clears both after each test.
 * The audio tests check play position, the record of plays, and what pausing or disabling does.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Fixtures.h"
#include "engine/AssetBundle.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflection.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Notes, at its first Update, which scene it found.
class SceneWatcher : public Behaviour {
 public:
  // Borrowed from the test, which must keep the vector alive while frames run; null means nothing
  // is noted.
  std::vector<std::string>* seen = nullptr;

 protected:
  void Update() override {
    if (seen) seen->push_back(Scene::Active().name());
  }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneLoader::Register("Lobby", [] { Node::New("LobbyRoot"); });
  }
  void TearDown() override {
    // Builders are kept by name outside the fixture, so one left here would still be found by
    // later tests.
    SceneLoader::ClearRegistered();
    AssetBundle::UnloadAllAssetBundles(true);
  }
  Engine engine_;
};

}  // namespace

TEST_F(SceneLoaderTest, SynchronousLoadIsInPlaceBeforeTheNextFrame) {
  Node* stays = Node::New("Stays");
  stays->SetSurviveSceneChange(true);
  // A handle can be tested after its node is destroyed, which a raw pointer does not allow.
  Handle<Node> goes(Node::New("Goes"));
  std::vector<std::string> seen;
  stays->AddComponent<SceneWatcher>()->seen = &seen;
  ASSERT_TRUE(SceneLoader::LoadScene("Lobby"));  // between frames: at once
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Lobby");
  EXPECT_FALSE(goes);
  EXPECT_NE(Node::Find("LobbyRoot"), nullptr);
  engine_.Step(0.02f);
  // The surviving watcher ran in the first frame after the load and already found the new scene,
  // never "Main".
  EXPECT_EQ(seen, std::vector<std::string>{"Lobby"});
}

TEST_F(SceneLoaderTest, LoadRequestedDuringAFrameLandsAtItsEnd) {
  SceneLoader::Register("Next", [] { Node::New("NextRoot"); });
  struct Loader : Behaviour {
    std::vector<std::string> seenAtUpdate;
    void Update() override {
      seenAtUpdate.push_back(Scene::Active().name());
      // Limits the request to the first frame; otherwise the host, which survives the change,
      // would ask again in frame 2.
      if (Time::frameCount() == 1) SceneLoader::LoadScene("Next");
    }
  };
  Node* host = Node::New("Host");
  // The host must outlive the change, or its record of the second frame would be lost.
  host->SetSurviveSceneChange(true);
  auto* loader = host->AddComponent<Loader>();
  engine_.Step(0.02f);
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Next");  // done by the end of frame 1
  engine_.Step(0.02f);
  // The request does not take effect inside Update: frame 1 still sees "Main", and frame 2 is the
  // first to see "Next".
  std::vector<std::string> expected = {"Main", "Next"};
  EXPECT_EQ(loader->seenAtUpdate, expected);
}

TEST_F(SceneLoaderTest, AsynchronousLoadReportsProgressAndCompletesLater) {
  auto op = SceneLoader::LoadSceneAsync("Lobby");
  ASSERT_TRUE(op);
  // Even between frames an asynchronous load waits for the next step, where LoadScene would finish
  // at once. Until then progress lies strictly between 0 and 1 and the old scene stays active.
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(op->progress(), 0.f);
  EXPECT_LT(op->progress(), 1.f);
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Main");
  engine_.Step(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Lobby");
}

// A scene builder that throws is logged; the load still completes and the other deferred
// loads of the frame still run.
TEST_F(SceneLoaderTest, ThrowingSceneBuilderStillCompletesAndSparesTheOtherLoads) {
  halltest::LogCapture log;
  SceneLoader::Register("Broken", [] { throw std::runtime_error("no scene today"); });
  auto broken = SceneLoader::LoadSceneAsync("Broken");
  // Requested after the broken one, so it has to survive that failure, and it ends as the active
  // scene.
  auto lobby = SceneLoader::LoadSceneAsync("Lobby");
  ASSERT_TRUE(broken && lobby);
  engine_.Step(0.02f);
  EXPECT_TRUE(broken->isDone());
  EXPECT_TRUE(lobby->isDone());
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Lobby");
  EXPECT_TRUE(log.Contains("no scene today"));
}

TEST_F(SceneLoaderTest, ScenesComeFromBundlesAndUnknownNamesAreRefused) {
  ASSERT_NE(halltest::MemoryBundle({{"assets/scenes/Fish.scene.json",
                                     fixtures::Bytes(R"({"roots": [{"name": "Pond", "children": [{"name": "Rock"}]},
                                                                   {"name": "Sky"}]})")}}),
            nullptr);
  // No builder is registered under "Fish"; the name is matched to assets/scenes/Fish.scene.json in
  // the open bundle.
  EXPECT_TRUE(SceneLoader::LoadScene("Fish"));
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Fish");
  // Only Pond and Sky are roots; Rock counts as Pond's child.
  EXPECT_EQ(Scene::Active().rootCount(), 2);
  EXPECT_NE(Node::Find("Pond/Rock"), nullptr);
  // An unknown name is refused with false, or with null for the asynchronous call, and the current
  // scene is left in place.
  EXPECT_FALSE(SceneLoader::LoadScene("Nowhere"));
  EXPECT_EQ(SceneLoader::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Fish");
}

// Unloads every bundle from a scene callback, as cleanup code leaving or entering a scene does.
class BundleSweeper : public Behaviour {
 public:
  // The default lets reflection create the component without arguments when a scene file names it;
  // the test passes false to sweep on destruction instead.
  explicit BundleSweeper(bool atAwake = true) : atAwake_(atAwake) {}

 protected:
  void Awake() override {
    if (atAwake_) AssetBundle::UnloadAllAssetBundles(true);
  }
  void OnDestroy() override {
    if (!atAwake_) AssetBundle::UnloadAllAssetBundles(true);
  }

 private:
  bool atAwake_;
};

// The scene being built is kept while callbacks of the change unload the bundle it came from.
TEST_F(SceneLoaderTest, SceneSurvivesItsBundleUnloadedDuringTheChange) {
  Reflection::Declare<BundleSweeper>("BundleSweeper");
  const std::string scene = R"({"roots": [{"name": "First", "components": [{"type": "BundleSweeper"}]},
                                          {"name": "Second", "children": [{"name": "Leaf"}]}]})";
  ASSERT_NE(halltest::MemoryBundle({{"assets/scenes/Pond.scene.json", fixtures::Bytes(scene)}}), nullptr);
  Node::New("Old")->AddComponent<BundleSweeper>(false);  // its OnDestroy unloads before the build
  ASSERT_TRUE(SceneLoader::LoadScene("Pond"));
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "Pond");
  EXPECT_NE(Node::Find("Second/Leaf"), nullptr);

  // The sweep closed the first bundle, so the scene has to be supplied again. The sweeper in the
  // current Pond acts only in Awake, so its destruction leaves this bundle open until the new
  // build has begun.
  ASSERT_NE(halltest::MemoryBundle({{"assets/scenes/Pond.scene.json", fixtures::Bytes(scene)}}), nullptr);
  ASSERT_TRUE(SceneLoader::LoadScene("Pond"));  // now the first root's Awake unloads mid-build
  EXPECT_NE(Node::Find("Second/Leaf"), nullptr);
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

// Closing the bundle but keeping its assets mid-build leaves the later roots their references.
class BundleCloser : public Behaviour {
 protected:
  // Passing false closes the bundles but keeps assets that are already loaded.
  void Awake() override { AssetBundle::UnloadAllAssetBundles(false); }
};

// First closes the bundle in its Awake, before Second is spawned, so Second's "ping" can no longer
// be fetched from an open bundle at that point. The clip has to be available by then for the
// reference to resolve.
TEST_F(SceneLoaderTest, LaterRootsKeepTheirAssetsWhenTheBundleClosesMidBuild) {
  Reflection::Declare<BundleCloser>("BundleCloser");
  const std::string scene = R"({"roots": [{"name": "First", "components": [{"type": "BundleCloser"}]},
      {"name": "Second", "components": [{"type": "AudioSource", "fields": {"clip": "ping"}}]}]})";
  ASSERT_NE(halltest::MemoryBundle({{"assets/scenes/Pond.scene.json", fixtures::Bytes(scene)},
                                    {"assets/scenes/ping.wav", fixtures::Wav(1, 100, 8, 50)}}),
            nullptr);
  ASSERT_TRUE(SceneLoader::LoadScene("Pond"));
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
  Node* second = Node::Find("Second");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->GetComponent<AudioSource>()->clip(), nullptr);
  EXPECT_EQ(second->GetComponent<AudioSource>()->clip()->name(), "ping");
}

TEST(AudioSource, PlaysForTheClipsLengthLoopsAndRecordsOneShots) {
  Engine engine;
  // 10 samples at 100 per second last 0.1 s.
  auto clip = std::make_shared<AudioClip>("beep", 1, 100, 10);  // 0.1 s
  auto* source = Node::New("S")->AddComponent<AudioSource>();
  source->SetVolume(0.8f);
  source->SetClip(clip.get());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  engine.Step(0.06f);
  EXPECT_NEAR(source->time(), 0.06f, 1e-5f);
  // 0.12 s in total passes the clip's 0.1 s, so playback ends by itself.
  engine.Step(0.06f);
  EXPECT_FALSE(source->isPlaying());
  source->SetLoop(true);
  source->Play();
  for (int i = 0; i < 5; ++i) engine.Step(0.03f);
  EXPECT_TRUE(source->isPlaying());
  // Five steps of 0.03 s make 0.15 s; less one full pass of 0.1 s, the position is 0.05 s.
  EXPECT_NEAR(source->time(), 0.05f, 1e-4f);
  source->Stop();
  source->PlayOneShot(clip.get(), 0.5f);
  source->PlayOneShot(clip.get(), 1.f);
  EXPECT_EQ(source->oneShotsPlaying(), 2);
  // Two Play calls and two one-shots, in call order: index 1 is the looping play and index 2 the
  // first one-shot.
  ASSERT_EQ(source->plays().size(), 4u);
  EXPECT_TRUE(source->plays()[2].oneShot);
  // A one-shot's volume is multiplied by the source's: 0.5 * 0.8 = 0.4.
  EXPECT_FLOAT_EQ(source->plays()[2].volume, 0.4f);
  EXPECT_TRUE(source->plays()[1].loop);
  source->SetVolume(3.f);
  // Volumes above 1 are clamped to 1.
  EXPECT_FLOAT_EQ(source->volume(), 1.f);
  engine.Step(0.2f);
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, PauseTwiceThenUnPauseResumesWhereItStopped) {
  Engine engine;
  auto clip = std::make_shared<AudioClip>("tune", 1, 100, 100);  // 1 s
  auto* source = Node::New("S")->AddComponent<AudioSource>();
  source->SetClip(clip.get());
  source->Play();
  engine.Step(0.25f);
  source->Pause();
  // Pausing again must neither lose the position nor toggle playback back on.
  source->Pause();
  engine.Step(0.25f);
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  engine.Step(0.25f);
  // 0.25 s before the pause and 0.25 s after it; the step taken while paused adds nothing.
  EXPECT_NEAR(source->time(), 0.5f, 1e-5f);
  source->Stop();
  source->Pause();  // nothing playing: nothing to resume
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, ADisabledOrInactiveSourcePlaysNothing) {
  Engine engine;
  halltest::LogCapture log;
  auto clip = std::make_shared<AudioClip>("beep", 1, 100, 10);  // 0.1 s
  Node* node = Node::New("S");
  auto* source = node->AddComponent<AudioSource>();
  source->SetClip(clip.get());
  // Switching the source or node back on must not start the clip by itself, or the checks after
  // re-enabling would fail for the wrong reason.
  source->SetPlayOnAwake(false);
  // Off by its own switch, then by its node: nothing starts, nothing is recorded.
  for (int off = 0; off < 2; ++off) {
    if (off == 0) source->SetEnabled(false);
    else node->SetActive(false);
    source->Play();
    source->PlayOneShot(clip.get());
    engine.Step(0.5f);
    EXPECT_FALSE(source->isPlaying()) << off;
    EXPECT_TRUE(source->plays().empty()) << off;
    // Both switches are restored, so the second round is off through its node alone.
    source->SetEnabled(true);
    node->SetActive(true);
    // A Play refused while off is dropped, not kept for later.
    EXPECT_FALSE(source->isPlaying()) << off;
  }
  // Two refused calls, Play and PlayOneShot, in each of two rounds.
  EXPECT_EQ(log.Count("is disabled or inactive"), 4);
  // The refusals leave no lasting effect: the same source plays once it is on again.
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}
