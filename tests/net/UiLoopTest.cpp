// UiLoop: the interval, order, error handling and what is left once it is destroyed.

#include "tests/net/NetFixture.h"

namespace {

// No loop is added in the set-up, since each test chooses its own interval and one begins without
// a loop.
class UiLoopTest : public NetFixture {};

// With a fixed step of 0.02 s, the drain after a given one comes 10 frames later.
TEST_F(UiLoopTest, AnEventQueuedJustAfterADrainArrivesOneIntervalLaterInOrder) {
  AddUiLoop(0.2f);
  std::vector<std::string> order;
  std::vector<int> frames;
  int frame = 0;
  // This first callback finds out when a drain happens. It captures frame by reference, so it
  // records the frame in which it runs, not the one in which it was queued.
  io::UiLoop::Perform([&] { frames.push_back(frame); });
  while (frames.empty() && frame < 100) {
    ++frame;
    Step();
  }
  ASSERT_EQ(frames.size(), 1u);
  std::thread worker([&] {
    io::UiLoop::Perform([&] { order.push_back("a"); frames.push_back(frame); });
    io::UiLoop::Perform([&] { order.push_back("b"); });
  });
  worker.join();
  while (frames.size() < 2 && frame < 100) {
    ++frame;
    Step();
  }
  ASSERT_EQ(frames.size(), 2u);
  // 0.2 s divided by 0.02 s is 10 frames. Only the "a" callback records a frame, so frames holds
  // one entry per drain.
  EXPECT_EQ(frames[1] - frames[0], 10);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(UiLoopTest, IntervalIsReadOnceOnTheFirstFrame) {
  io::UiLoop* loop = AddUiLoop(0.1f);
  int runs = 0;
  Step();
  // The first frame has already fixed the interval, so this write must have no effect.
  loop->DispatchInterval = 10.0f;
  for (int i = 0; i < 30; ++i) {
    io::UiLoop::Perform([&] { ++runs; });
    Step();
  }
  // Thirty frames with a drain every five leave only the last few callbacks waiting; with 10 s
  // none would have run.
  EXPECT_GE(runs, 25);  // drained every 0.1 s, not every 10 s
}

TEST_F(UiLoopTest, DisabledItHoldsTheQueueAndEnabledAgainItDrains) {
  io::UiLoop* loop = AddUiLoop(0.1f);
  Step();
  loop->SetEnabled(false);
  int runs = 0;
  io::UiLoop::Perform([&] { ++runs; });
  // Four intervals pass without a drain, and the callback is kept rather than dropped.
  Step(20);
  EXPECT_EQ(runs, 0);
  loop->SetEnabled(true);
  Step(6);
  EXPECT_EQ(runs, 1);
}

TEST_F(UiLoopTest, ZeroIntervalDrainsEveryFrame) {
  AddUiLoop(0.0f);
  Step();
  int runs = 0;
  for (int i = 0; i < 5; ++i) {
    io::UiLoop::Perform([&] { ++runs; });
    Step();
    EXPECT_EQ(runs, i + 1);
  }
}

// A script's 0/0 would otherwise arm nothing and drain nothing: every event would wait forever.
TEST_F(UiLoopTest, AnIntervalThatIsNoNumberDrainsEveryFrameAsZeroDoes) {
  AddUiLoop(0.2f);
  // This has to be written before the first Step, the only time the interval is read.
  Run("IO.UiLoop.Ins.DispatchInterval = 0 / 0");
  Step();
  int runs = 0;
  io::UiLoop::Perform([&] { ++runs; });
  Step();
  EXPECT_EQ(runs, 1);
}

TEST_F(UiLoopTest, AThrowingCallbackIsLoggedAndTheDrainGoesOn) {
  AddUiLoop(0.0f);
  Run(R"(
    ran = false
    IO.UiLoop.Ins:Perform(function() error("bad callback") end)
    IO.UiLoop.Ins:Perform(function() ran = true end)
  )");
  Step();
  // The second callback was queued behind the failing one and still ran in the same frame.
  EXPECT_TRUE(Eval<bool>("ran"));
  EXPECT_EQ(Logged("bad callback"), 1);
}

TEST_F(UiLoopTest, ScriptSurface) {
  AddUiLoop(0.2f);
  EXPECT_TRUE(Eval<bool>("IO.UiLoop.Ins == IO.UiLoop.Ins"));
  EXPECT_TRUE(Eval<bool>("IO.UiLoop.Ins == Engine.Node.Find('UiLoop'):GetComponent(IO.UiLoop)"));
  EXPECT_FLOAT_EQ(Eval<float>("IO.UiLoop.Ins.DispatchInterval"), 0.2f);
  EXPECT_FALSE(Eval<bool>("IO.UiLoop.Active"));  // not before its first frame
  Step();
  EXPECT_TRUE(Eval<bool>("IO.UiLoop.Active"));
  // Active is read-only for scripts, so assigning to it raises an error.
  EXPECT_NE(ErrorOf("IO.UiLoop.Active = false"), "");
}

TEST_F(UiLoopTest, PerformWithoutUiLoopIsDroppedWithOneWarningPerRun) {
  int runs = 0;
  for (int i = 0; i < 3; ++i) io::UiLoop::Perform([&] { ++runs; });
  EXPECT_EQ(Logged("UiLoop is missing"), 1);
  AddUiLoop(0.0f);
  // The loop has not had a frame yet, but it exists, so the callback is queued. The final count of
  // 1 shows that the three earlier ones were dropped, not held back.
  io::UiLoop::Perform([&] { ++runs; });
  Step();
  EXPECT_EQ(runs, 1);
  engine::Object::DestroyImmediate(uiLoop_);
  uiLoop_ = nullptr;
  io::UiLoop::Perform([&] { ++runs; });
  // A loop existed in between, so its loss is worth a new warning.
  EXPECT_EQ(Logged("UiLoop is missing"), 2);
  EXPECT_EQ(io::UiLoop::Pending(), 0u);
}

}  // namespace
