/*
 * Checks which scene name SceneManager reports during a change, when the new scene becomes active,
 * and in which frame the callback runs. SetUp registers "Lobby"; callbacks made by Note write the
 * frame number and active scene into one list, which the tests read after stepping frames.
 */
#include "ResourceFixture.h"
#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using hostcore::SceneManager;

namespace {

class SceneManagerTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    engine::SceneLoader::Register("Lobby", [] { engine::Node::New("LobbyRoot"); });
  }
  // A callback noting the frame it ran in and the scene it saw.
  SceneManager::Callback Note() {
    return [this] { calls.push_back({engine::Time::frameCount(), engine::Scene::Active().name()}); };
  }
  std::vector<std::pair<std::int64_t, std::string>> calls;
};

}  // namespace

TEST_F(SceneManagerTest, CurrentNameBeforeAndRightAfterAChange) {
  EXPECT_EQ(SceneManager::GetCurSceneName(), engine::Scene::Active().name());
  SceneManager::ChangeScene("Lobby", true, nullptr);
  EXPECT_EQ(SceneManager::GetCurSceneName(), "Lobby");  // before the load has finished
  EXPECT_EQ(engine::Scene::Active().name(), "Main");
  // With the stored name cleared, the answer falls back to the active scene, still "Main" because
  // no frame has run.
  SceneManager::_curSceneName = "";
  EXPECT_EQ(SceneManager::GetCurSceneName(), "Main");
}

TEST_F(SceneManagerTest, SynchronousChangeCallsBackTheFrameAfterWithTheSceneInPlace) {
  Step(2);
  SceneManager::ChangeScene("Lobby", false, Note());
  EXPECT_EQ(engine::Scene::Active().name(), "Lobby");  // between frames: loaded at once
  EXPECT_NE(engine::Node::Find("Main"), nullptr);       // Main survives the change
  Step();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::pair<std::int64_t, std::string>{3, "Lobby"}));
  // Two further frames show that the callback is not repeated.
  Step(2);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SceneManagerTest, SynchronousChangeDuringAFrameCallsBackInTheNextFrame) {
  struct Changer : engine::Behaviour {
    SceneManager::Callback cb;
    void Update() override {
      // The frame test makes the request happen once; without it every Update would ask again.
      if (engine::Time::frameCount() == 2) SceneManager::ChangeScene("Lobby", false, cb);
    }
  };
  main_->AddComponent<Changer>()->cb = Note();
  Step(4);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::pair<std::int64_t, std::string>{3, "Lobby"}));
}

TEST_F(SceneManagerTest, AsynchronousChangeCallsBackOneFrameAfterTheLoadIsDone) {
  SceneManager::ChangeScene("Lobby", true, Note());
  std::int64_t doneFrame = 0;
  for (int i = 0; i < 6 && calls.empty(); ++i) {
    Step();
    // Records the first frame after which Lobby is active, the base for the one-frame delay
    // checked below.
    if (!doneFrame && engine::Scene::Active().name() == "Lobby") doneFrame = engine::Time::frameCount();
  }
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_GT(doneFrame, 0);
  EXPECT_EQ(calls[0].first, doneFrame + 1);
  EXPECT_EQ(calls[0].second, "Lobby");
}

TEST_F(SceneManagerTest, UnknownSceneIsReportedAndTheCallbackStillFollows) {
  SceneManager::ChangeScene("Nowhere", false, Note());
  SceneManager::ChangeScene("Nowhere", true, Note());
  EXPECT_EQ(Logged("Scene 'Nowhere'"), 2);
  // The requested name is stored even though no such scene exists, so it differs from the active
  // scene here.
  EXPECT_EQ(SceneManager::GetCurSceneName(), "Nowhere");
  Step(3);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(engine::Scene::Active().name(), "Main");
}
