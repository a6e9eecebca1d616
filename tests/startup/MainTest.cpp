#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "startup/Main.h"

using hostcore::Main;

namespace {

class MainTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    engine::Node::New("Main")->AddComponent<Main>();
    ASSERT_NE(Main::Inst(), nullptr);
  }
  std::vector<std::string> ran;
  std::function<void()> Record(std::string name) {
    return [this, name] { ran.push_back(name); };
  }
};

TEST_F(MainTest, DrainRunsActionsInOrderSkipsNullAndLogsAThrowWithoutRerunning) {
  Main::PendingAction(Record("a1"));
  Main::PendingAction(nullptr);
  Main::PendingAction([] { throw std::runtime_error("boom"); });
  Main::PendingAction(Record("a2"));
  EXPECT_EQ(Main::PendingCount(), 4u);
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_TRUE(LoggedContaining("[Error]boom"));
  EXPECT_EQ(Main::PendingCount(), 0u);
  Step(3);
  EXPECT_EQ(ran.size(), 2u);  // nothing processed runs twice
}

TEST_F(MainTest, ActionQueuedByAnActionRunsInTheSameDrain) {
  Main::PendingAction([this] {
    ran.push_back("outer");
    Main::PendingAction(Record("inner"));
  });
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(Main::PendingCount(), 0u);
}

TEST_F(MainTest, RoutineQueuedByAnActionIsKeptForTheNextDrain) {
  Main::PendingAction([this] { Main::DelayRun(0, Record("delayed")); });
  Step();
  EXPECT_EQ(Main::PendingCount(), 1u);
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"delayed"}));
}

TEST_F(MainTest, ActionQueuedFromAnotherThreadDuringTheDrainRunsNextFrame) {
  std::thread worker;
  std::promise<void> calling;
  Main::PendingAction([&] {
    worker = std::thread([&] {
      calling.set_value();
      Main::PendingAction(Record("worker"));
    });
    calling.get_future().wait();
    // Give the worker time to block on the lock the drain holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  Step();
  worker.join();
  EXPECT_TRUE(ran.empty());
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"worker"}));
}

TEST_F(MainTest, EmptyQueuesTakeNoLock) {
  std::promise<void> held;
  std::promise<void> release;
  std::atomic<bool> releasedByTimeout{false};
  std::thread holder([&] {
    std::lock_guard lock(Main::SyncRoot());
    held.set_value();
    if (release.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::timeout)
      releasedByTimeout = true;
  });
  held.get_future().wait();
  Step(3);  // would block on SyncRoot if the empty test took the lock
  release.set_value();
  holder.join();
  EXPECT_FALSE(releasedByTimeout);
}

engine::Routine FailAfterAFrame() {
  co_await engine::NextFrame{};
  throw std::runtime_error("routine broke");
}

TEST_F(MainTest, FailingRoutineOrCompletionIsLoggedAndTheOtherRoutinesGoOn) {
  Main::Inst()->StartRoutine(Main::RunCoroutineInfo({FailAfterAFrame(), Record("after failure")}));
  Main::Inst()->StartRoutine(Main::RunCoroutineInfo({Main::WaitSeconds(0.1f), [] { throw std::runtime_error("done broke"); }}));
  Main::DelayRun(0.2f, Record("delayed"));
  Step(4);
  EXPECT_EQ(ran, (std::vector<std::string>{"delayed"}));
  EXPECT_TRUE(LoggedContaining("[Error]routine broke"));
  EXPECT_TRUE(LoggedContaining("[Error]done broke"));
}

TEST_F(MainTest, DelayRunWaitsScaledTime) {
  Main::DelayRun(0.5f, Record("half"));
  Step(5);  // the drain starts the wait in frame 1, at 0.1 s
  EXPECT_TRUE(ran.empty());
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"half"}));
}

TEST_F(MainTest, DelayRunNeverFiresWhileTimeScaleIsZero) {
  engine::Time::SetTimeScale(0);
  Main::DelayRun(0.5f, Record("half"));
  Step(50);
  EXPECT_TRUE(ran.empty());
  engine::Time::SetTimeScale(1);
  Step(6);
  EXPECT_EQ(ran, (std::vector<std::string>{"half"}));
}

TEST_F(MainTest, PauseAndResumeLogTheirTextsThenRaiseTheSlots) {
  auto& hooks = hostcore::MainHooks::Get();
  hooks.onPause = [this] { ran.push_back("OnPause"); };
  hooks.onResume = [this] { ran.push_back("OnResume"); };
  Step();
  engine().Pause(true);
  engine().Pause(false);
  EXPECT_EQ(ran, (std::vector<std::string>{"OnPause", "OnResume"}));
  const auto messages = Messages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "[Log]游戏暂停 一切停止");
  EXPECT_EQ(messages.back(), "[Log]游戏开始  万物生机");
}

TEST_F(MainTest, BackKeyRaisesOnMenuBackOnReleaseOnlyOnceScriptsStartedAndTheSlotIsSet) {
  struct Case {
    int started;  // -1: no start flag wired
    bool slot;
    int raised;
  };
  const Case cases[] = {{-1, true, 0}, {0, true, 0}, {1, false, 0}, {1, true, 1}};
  for (const Case& c : cases) {
    int raised = 0;
    auto& hooks = hostcore::MainHooks::Get();
    hooks = {};
    if (c.started >= 0) hooks.scriptsStarted = [&c] { return c.started == 1; };
    if (c.slot) hooks.onMenuBack = [&raised] { ++raised; };
    engine::Input::Press(engine::KeyCode::Escape);
    Step(2);
    EXPECT_EQ(raised, 0) << "a held key is no back press";
    engine::Input::Release(engine::KeyCode::Escape);
    Step(2);
    EXPECT_EQ(raised, c.raised) << "started " << c.started << " slot " << c.slot;
    hooks = {};
  }
}

TEST_F(MainTest, FirstFrameRunsDealMessageEveryFrameAndGameManagerStartOnce) {
  int deals = 0, starts = 0;
  auto& hooks = hostcore::MainHooks::Get();
  hooks.dealMessage = [&] { ++deals; };
  hooks.gameManagerStart = [&] { ++starts; };
  Step(3);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(deals, 3);
  EXPECT_TRUE(LoggedContaining("Client.Init"));  // no bridge in this scene: warned, not thrown
}

TEST_F(MainTest, AddComponentGoesOnTheMainNode) {
  auto* extra = Main::AddComponent<engine::Behaviour>();
  EXPECT_EQ(extra->node(), Main::Inst()->node());
  EXPECT_TRUE(Main::Inst()->node()->surviveSceneChange());
}

}  // namespace
