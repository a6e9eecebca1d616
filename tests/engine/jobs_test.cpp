/*
 * Runs parallel loops under several worker counts and checks how often, where and until when their
 * tasks run. The pool is shared through static calls, so a guard object sets the count for one
 * scope and puts the default back afterwards. Tasks report through atomics or a locked set, which
 * the test reads once ParallelFor has returned or thrown.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Jobs.h"

namespace enginetest {
namespace {

using engine::Jobs;

// Its destructor also runs when a failed ASSERT or an exception leaves the scope, so the count and
// the running threads don't leak into the next test.
struct WorkerCount {
  explicit WorkerCount(int n) { Jobs::SetWorkerCount(n); }
  ~WorkerCount() {
    Jobs::SetWorkerCount(0);
    Jobs::Stop();
  }
};

// The rows include a batch larger than the count, a batch of 0, and counts of 0 and -3. For the
// last two the hit list is empty, so the body must not be called at all.
TEST(Jobs, EveryIndexRunsOnceForEveryBatchAndWorkerCount) {
  struct Row {
    int workers, count, batch;
  } rows[] = {{1, 100, 1}, {2, 100, 7}, {8, 1000, 1}, {3, 5, 10}, {4, 17, 0}, {2, 0, 1}, {2, -3, 1}};
  for (const Row& r : rows) {
    WorkerCount w(r.workers);
    std::vector<std::atomic<int>> hits(static_cast<std::size_t>(std::max(0, r.count)));
    Jobs::ParallelFor(r.count, r.batch, [&](int i) { hits[static_cast<std::size_t>(i)].fetch_add(1); });
    for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].load(), 1) << r.workers << "/" << r.count << " at " << i;
  }
}

TEST(Jobs, WorkersShareTheLoopWithTheCaller) {
  WorkerCount w(2);
  std::mutex m;
  std::set<std::thread::id> ids;
  // Each task waits (bounded) until a second thread has joined, so a pool that ran
  // everything on one thread shows as a single id.
  Jobs::ParallelFor(64, 1, [&](int) {
    {
      std::lock_guard lock(m);
      ids.insert(std::this_thread::get_id());
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
      // The lock is retaken on each turn of the loop, so another thread can get in to add its id.
      std::lock_guard lock(m);
      if (ids.size() > 1) break;
    }
  });
  EXPECT_GT(ids.size(), 1u);
  EXPECT_LE(ids.size(), 3u);  // two workers and the caller
}

// A count of n is n threads in all, the caller being one: one worker is the caller alone.
TEST(Jobs, AWorkerCountCountsTheCaller) {
  for (int workers : {1, 3}) {
    WorkerCount w(workers);
    EXPECT_EQ(Jobs::WorkerCount(), workers);
    std::mutex m;
    std::set<std::thread::id> ids;
    Jobs::ParallelFor(256, 1, [&](int) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      std::lock_guard lock(m);
      ids.insert(std::this_thread::get_id());
    });
    // Only an upper bound, since scheduling may leave a thread without work. With one worker the
    // single id must be the caller's.
    EXPECT_LE(ids.size(), std::size_t(workers)) << workers;
    if (workers == 1) {
      EXPECT_EQ(ids.count(std::this_thread::get_id()), 1u);
    }
  }
}

TEST(Jobs, AnExceptionIsRethrownAfterTheOtherTasksFinish) {
  WorkerCount w(3);
  std::atomic<int> ran{0};
  // Index 7 throws before counting, which leaves 49 of 50. The sleep keeps other tasks busy at the
  // time of the throw, so reading 49 straight afterwards shows that the loop waited for them.
  EXPECT_THROW(Jobs::ParallelFor(50, 1,
                                 [&](int i) {
                                   if (i == 7) throw std::runtime_error("job 7");
                                   std::this_thread::sleep_for(std::chrono::microseconds(200));
                                   ran.fetch_add(1);
                                 }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 49);
  // The pool stays usable.
  std::atomic<int> again{0};
  Jobs::ParallelFor(10, 1, [&](int) { again.fetch_add(1); });
  EXPECT_EQ(again.load(), 10);
}

TEST(Jobs, ANestedLoopRunsInlineOnTheJobsThread) {
  WorkerCount w(2);
  std::atomic<int> total{0};
  std::atomic<int> foreign{0};
  Jobs::ParallelFor(8, 1, [&](int) {
    const auto outer = std::this_thread::get_id();
    // Eight outer tasks of eight inner ones make 64, and any inner task on another thread counts
    // as foreign.
    Jobs::ParallelFor(8, 1, [&](int) {
      if (std::this_thread::get_id() != outer) foreign.fetch_add(1);
      total.fetch_add(1);
    });
  });
  EXPECT_EQ(total.load(), 64);
  EXPECT_EQ(foreign.load(), 0);
}

TEST(Jobs, StopJoinsAndTheNextLoopStartsAgain) {
  WorkerCount w(2);
  std::atomic<int> n{0};
  Jobs::ParallelFor(10, 1, [&](int) { n.fetch_add(1); });
  Jobs::Stop();
  Jobs::ParallelFor(10, 1, [&](int) { n.fetch_add(1); });
  EXPECT_EQ(n.load(), 20);
  // Stop ends the threads but keeps the configured count. Setting 0 then gives a default of at
  // least one.
  EXPECT_EQ(Jobs::WorkerCount(), 2);
  Jobs::SetWorkerCount(0);
  EXPECT_GE(Jobs::WorkerCount(), 1);
}

}  // namespace
}  // namespace enginetest
