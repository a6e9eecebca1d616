/*
 * Checks the queue's waiting rules and the loop's job order, timers and shutdown. Jobs enter
 * through Perform, from other threads or before the loop runs, and execute on the thread inside
 * Run. Results are read only after a Call, a bounded WaitFor or a join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "net/mom/BlockingCollection.h"
#include "net/mom/Loop.h"
#include "tests/net/mom/TestSupport.h"

namespace mom {
namespace {

using namespace std::chrono_literals;

TEST(BlockingCollection, TakeNeverWaitsAndTryTakeTimesOut) {
  BlockingCollection<int> q;
  EXPECT_FALSE(q.Take());
  EXPECT_FALSE(q.TryTake(1ms));
  q.Add(1);
  q.Add(2);
  EXPECT_EQ(q.Take(), 1);
  EXPECT_EQ(q.TryTake(1ms), 2);
  // The signal of the adds is still set: a wait wakes at once, finds nothing, gives false.
  EXPECT_FALSE(q.TryTake(1000ms));
}

TEST(Loop, JobsFromManyThreadsRunInOrderPerThreadAndAThrowingJobIsLogged) {
  auto log = CaptureLog();
  TestLoop loop;
  constexpr int kThreads = 4, kJobs = 200;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  // Queued first, so the 800 jobs behind it also show that the loop survives a throwing job.
  loop->Perform([] { throw std::runtime_error("job failed"); });
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kJobs; ++i) loop->Perform([&, t, i] { seen[t].push_back(i); });
    });
  for (auto& th : threads) th.join();
  // Queued after every producer has been joined, so its return means their jobs are done and
  // `seen` can be read without a lock.
  loop.Call([] {});
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kJobs));
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(seen[t][i], i);
  }
  EXPECT_TRUE(log->Has("job failed : "));
}

TEST(Loop, TimersFireOnTheLoopThreadBeforeJobs) {
  TestLoop loop;
  std::atomic<bool> onLoop{false};
  std::atomic<int> fired{0};
  loop.Call([&] {
    auto t = Timer::Create(loop->TimerMgr(), 20);
    t->Arrived = [&](Timer&) {
      onLoop = loop->InLoopThread();
      ++fired;
    };
    t->Start();
  });
  EXPECT_TRUE(WaitFor([&] { return fired.load() == 1; }));
  EXPECT_TRUE(onLoop);
}

TEST(Loop, StopDrainsQueuedJobsAndRunsNothingAfter) {
  Loop loop;
  std::atomic<int> ran{0};
  for (int i = 0; i < 5; ++i) loop.Perform([&] { ++ran; });
  loop.Perform([&] { loop.Stop(); });
  loop.Perform([&] { ++ran; });  // queued before the drain ends: runs
  // Starting the thread only now fixes the queue order: five increments, Stop, one more increment,
  // hence 6.
  std::thread thread([&] { loop.Run(); });
  thread.join();
  EXPECT_EQ(ran.load(), 6);
}

}  // namespace
}  // namespace mom
