/*
 * Drives a timer wheel by hand through Update and checks the jiffies at which its timers fire,
 * then checks a keyed scheduler on the same wheel. Update(n) processes jiffies up to and including
 * n and leaves Jiffies() at n + 1, so a due time counts from the jiffy after the last processed
 * one. Tests of timing compare a vector filled by the callbacks with exact jiffies. Two tests go
 * wider: one spans the 32-bit due range, the other runs random starts, stops and clock steps
 * beside a simple model.
 */
#include <gtest/gtest.h>

#include <queue>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/mom/Scheduler.h"
#include "net/mom/TimerManager.h"

namespace mom {
namespace {

// Fires are recorded as the wheel's jiffy count at the call: the jiffy being processed + 1.
struct Fixture {
  explicit Fixture(int64_t start = 0) : wheel(start) {}
  // The callback keeps a raw pointer to the vector and the fixture's address, so both must stay in
  // place while the wheel can still call it. A period of 0 makes a one-shot.
  std::shared_ptr<Timer> Make(uint32_t due, uint32_t period, std::vector<int64_t>* fires) {
    auto t = Timer::Create(wheel, due, period);
    t->Arrived = [this, fires](Timer&) { fires->push_back(wheel.Jiffies() - 1); };
    return t;
  }
  TimerManager wheel;
};

TEST(TimerManager, DueTimeZeroFiresInTheNextUpdate) {
  Fixture f;
  std::vector<int64_t> fires;
  f.wheel.Update(4);  // next jiffy to process is 5
  // The shared_ptr is a temporary that dies with this statement, so the fire expected below also
  // shows that a started timer lives on without a handle in the caller.
  f.Make(0, 0, &fires)->Start();
  EXPECT_TRUE(fires.empty());
  f.wheel.Update(5);
  EXPECT_EQ(fires, (std::vector<int64_t>{5}));
}

TEST(TimerManager, DueTimeZeroAddedFromACallbackFiresLaterInTheSameUpdate) {
  Fixture f;
  std::vector<int64_t> fires;
  auto inner = f.Make(0, 0, &fires);
  auto outer = Timer::Create(f.wheel, 3);
  // outer fires at 3, when Jiffies() already reads 4, so a due time of 0 puts inner at 4, still
  // within Update(10).
  outer->Arrived = [&](Timer&) { inner->Start(); };
  outer->Start();
  f.wheel.Update(10);
  EXPECT_EQ(fires, (std::vector<int64_t>{4}));
}

TEST(TimerManager, CascadedTimerFiresAtItsExpiryNeverEarlier) {
  Fixture f;
  std::vector<int64_t> fires;
  auto t = f.Make(300, 0, &fires);
  t->Start();
  EXPECT_EQ(t->Expires, 300);
  f.wheel.Update(299);
  EXPECT_TRUE(fires.empty());
  f.wheel.Update(300);
  EXPECT_EQ(fires, (std::vector<int64_t>{300}));
  EXPECT_FALSE(t->IsStarted());
}

TEST(TimerManager, PeriodicTimerFiresEveryPeriodPlusOne) {
  Fixture f;
  std::vector<int64_t> fires;
  f.Make(1000, 1000, &fires)->Start();
  f.wheel.Update(3002);
  EXPECT_EQ(fires, (std::vector<int64_t>{1000, 2001, 3002}));
}

TEST(TimerManager, Period255FiresOncePer256JiffiesNeverTwiceInOnePass) {
  Fixture f;
  std::vector<int64_t> fires;
  // Fires lie 255 + 1 = 256 apart, so the expiries agree in their low eight bits (10, 266, 522). A
  // re-armed timer must therefore not be taken again in the pass that just fired it.
  f.Make(10, 255, &fires)->Start();
  f.wheel.Update(10);
  f.wheel.Update(10 + 3 * 256);
  EXPECT_EQ(fires, (std::vector<int64_t>{10, 266, 522, 778}));
}

TEST(TimerManager, EarlierTimeDoesNothing) {
  Fixture f;
  std::vector<int64_t> fires;
  f.wheel.Update(50);
  f.Make(0, 0, &fires)->Start();
  f.wheel.Update(20);
  EXPECT_TRUE(fires.empty());
  EXPECT_EQ(f.wheel.Jiffies(), 51);
}

TEST(TimerManager, CallbackStoppingItselfIsNotRearmed) {
  Fixture f;
  int calls = 0;
  auto t = Timer::Create(f.wheel, 5, 5);
  t->Arrived = [&](Timer& self) {
    ++calls;
    self.Stop();
  };
  t->Start();
  f.wheel.Update(100);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t->IsStarted());
}

// Stop clears Arrived while it runs; what the callback captured must last until it returns.
TEST(TimerManager, CallbackStoppingItselfKeepsItsCapturesUntilItReturns) {
  Fixture f;
  std::vector<std::string> seen;
  auto t = Timer::Create(f.wheel, 5, 5);
  // The string lives inside the lambda, so push_back after Stop reads memory that is gone if the
  // running callable is destroyed early.
  t->Arrived = [&seen, name = std::string(64, 'k')](Timer& self) {
    self.Stop();
    seen.push_back(name);
  };
  t->Start();
  f.wheel.Update(100);
  EXPECT_EQ(seen, (std::vector<std::string>{std::string(64, 'k')}));
}

TEST(TimerManager, CallbackStoppingASameSlotPeerPreventsItsFire) {
  Fixture f;
  std::vector<int64_t> fires;
  auto peer = f.Make(7, 0, &fires);
  auto first = Timer::Create(f.wheel, 7);
  // Both timers expire at 7 and fire in start order, so peer is stopped while its own slot is
  // being worked through.
  first->Arrived = [&](Timer&) { peer->Stop(); };
  first->Start();
  peer->Start();  // same slot, after `first`
  f.wheel.Update(20);
  EXPECT_TRUE(fires.empty());
  EXPECT_FALSE(peer->IsStarted());
}

TEST(TimerManager, ThrowingPeriodicCallbackStaysArmed) {
  Fixture f;
  int calls = 0;
  auto t = Timer::Create(f.wheel, 1, 1);
  t->Arrived = [&](Timer&) {
    ++calls;
    throw std::runtime_error("boom");
  };
  t->Start();
  f.wheel.Update(10);
  EXPECT_EQ(calls, 5);  // jiffies 1, 3, 5, 7, 9
  EXPECT_TRUE(t->IsStarted());
}

TEST(TimerManager, StartingAStartedTimerChangesNothing) {
  Fixture f;
  std::vector<int64_t> fires;
  auto t = f.Make(10, 0, &fires);
  t->Start();
  f.wheel.Update(5);
  // If this second Start re-armed the timer, it would expire at 6 + 10 = 16; the single fire at 10
  // shows that the first expiry stands.
  t->Start();
  f.wheel.Update(30);
  EXPECT_EQ(fires, (std::vector<int64_t>{10}));
}

// Long ranges land in every level, and a start just below 2^32 makes the 32-bit cascade
// indexes wrap while the timers wait.
TEST(TimerManager, LongRangeTimersAcrossThe32BitIndexWrap) {
  // The second start reaches 2^32 after 300 jiffies, so dues 255 and 256 fire before the wrap and
  // the rest after it. The third reaches it after 1048581, which puts the wrap between dues
  // 1048576 and 67108863.
  for (int64_t start : {int64_t{0}, (int64_t{1} << 32) - 300, (int64_t{1} << 32) - (int64_t{1} << 20) - 5}) {
    Fixture f(start);
    std::vector<int64_t> fires;
    // The dues sit on both sides of 2^8, 2^14, 2^20 and 2^26 and ascend, so fires can be compared
    // without sorting.
    std::vector<uint32_t> dues = {255, 256, 16383, 16384, 1048575, 1048576, 67108863, 67108864, 4294967295u};
    std::vector<std::shared_ptr<Timer>> timers;
    for (uint32_t due : dues) {
      timers.push_back(f.Make(due, 0, &fires));
      timers.back()->Start();
    }
    f.wheel.Update(start + 4294967295LL);
    std::vector<int64_t> expected;
    for (uint32_t due : dues) expected.push_back(start + due);
    EXPECT_EQ(fires, expected) << "start " << start;
  }
}

// A model: a priority queue of (expiry, order) against the wheel, over random adds, removes
// and clock steps, periodic timers included.
TEST(TimerManager, MatchesAPriorityQueueModel) {
  std::mt19937 rng(12345);
  for (int64_t start : {int64_t{0}, (int64_t{1} << 32) - 5000}) {
    TimerManager wheel(start);
    struct Entry {
      std::shared_ptr<Timer> timer;
      int64_t expires = 0;
      bool live = false;
    };
    std::vector<Entry> entries(300);
    std::vector<std::pair<int64_t, int>> fired, expected;
    for (int i = 0; i < 300; ++i) {
      uint32_t due = rng() % 4 == 0 ? rng() % 200000 : rng() % 3000;
      uint32_t period = rng() % 5 == 0 ? 1 + rng() % 2000 : 0;
      entries[i].timer = Timer::Create(wheel, due, period);
      entries[i].timer->Arrived = [&, i](Timer&) { fired.push_back({wheel.Jiffies() - 1, i}); };
    }
    int64_t now = start - 1;  // last processed jiffy
    for (int step = 0; step < 400; ++step) {
      for (int k = 0; k < 5; ++k) {
        int i = static_cast<int>(rng() % entries.size());
        Entry& e = entries[i];
        if (!e.live) {
          e.timer->Start();
          e.live = true;
          e.expires = now + 1 + e.timer->DueTime;
        } else if (rng() % 3 == 0) {
          // Stop clears Arrived, so the callback is saved and put back, or a fire after a later
          // Start would go unrecorded. A one-shot that simply ran out needs no such step before it
          // is started again.
          auto arrived = e.timer->Arrived;
          e.timer->Stop();
          e.timer->Arrived = arrived;
          e.live = false;
        }
      }
      int64_t to = now + 1 + static_cast<int64_t>(rng() % 1500);
      // The model: fire in expiry order (ties: the wheel keeps insertion order per slot, so
      // compare as sets per jiffy).
      for (;;) {
        int best = -1;
        for (int i = 0; i < static_cast<int>(entries.size()); ++i)
          if (entries[i].live && entries[i].expires <= to && (best < 0 || entries[i].expires < entries[best].expires))
            best = i;
        if (best < 0) break;
        Entry& e = entries[best];
        expected.push_back({e.expires, best});
        if (e.timer->Period) e.expires += e.timer->Period + 1;
        else e.live = false;
      }
      wheel.Update(to);
      now = to;
    }
    auto sorted = [](std::vector<std::pair<int64_t, int>> v) {
      std::sort(v.begin(), v.end());
      return v;
    };
    ASSERT_EQ(sorted(fired), sorted(expected)) << "start " << start;
    // Sorting above hides the real order, so the raw list is checked here for times that go
    // backwards.
    for (size_t i = 1; i < fired.size(); ++i) ASSERT_LE(fired[i - 1].first, fired[i].first);
  }
}

TEST(Scheduler, InvokeTwiceWithOneKeyLeavesOneTimer) {
  TimerManager wheel;
  Scheduler scheduler(wheel);
  std::vector<int> calls;
  scheduler.Invoke("k", [&] { calls.push_back(1); }, 10);
  auto first = scheduler.Get("k");
  scheduler.Invoke("k", [&] { calls.push_back(2); }, 20);
  EXPECT_FALSE(first->GetTimer().IsStarted());
  wheel.Update(100);
  EXPECT_EQ(calls, (std::vector<int>{2}));
  // A one-shot that has run stays under its key and reports Fired; after Stop, as the next test
  // shows, Get returns null.
  EXPECT_TRUE(scheduler.Get("k")->Fired());
}

TEST(Scheduler, StopAndReplaceFromInsideTheCallback) {
  TimerManager wheel;
  Scheduler scheduler(wheel);
  int periodic = 0, replaced = 0;
  scheduler.Invoke("p", [&] {
    if (++periodic == 2) scheduler.Stop("p");
  }, 5, 5);
  scheduler.Invoke("r", [&] { scheduler.Invoke("r", [&] { ++replaced; }, 3); }, 2);
  wheel.Update(100);
  EXPECT_EQ(periodic, 2);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(scheduler.Get("p"), nullptr);
  scheduler.Stop("missing");  // nothing
}

}  // namespace
}  // namespace mom
