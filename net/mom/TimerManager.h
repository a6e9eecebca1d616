#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "net/mom/ThreadOwner.h"
#include "net/mom/Timer.h"

namespace mom {

// Hierarchical timing wheel counting in jiffies of 1 ms: a first level of 256 slots and four
// levels of 64, 32 bits of jiffies in all. Time is injected through Update, so the wheel runs
// on any clock. Not locked: every method is loop thread only (asserted in debug builds).
class TimerManager {
 public:
  // `startJiffies` is the first jiffy to process (0 for the loop; tests start elsewhere).
  explicit TimerManager(int64_t startJiffies = 0);
  ~TimerManager();
  TimerManager(const TimerManager&) = delete;
  TimerManager& operator=(const TimerManager&) = delete;

  void Add(Timer& timer);
  void Remove(Timer& timer);
  // Processes every jiffy up to and including `time`, firing due timers in slot order.
  void Update(int64_t time);

  int64_t Jiffies() const { return timerJiffies_; }
  // Makes the calling thread the wheel's owner (the loop does this when Run begins).
  void BindToCurrentThread() { owner_.Bind(); }
  // True on the wheel's owner thread. Safe to call from any thread.
  bool IsOwnerThread() const { return owner_.IsOwner(); }

 private:
  static constexpr int kLevels = 5;
  struct Level {
    std::unique_ptr<QueueEntry[]> heads;
    int bits = 0;    // slot index width
    int shift = 0;   // jiffy bits below this level
    size_t count = 0;  // entries linked into this level
  };

  void InternalAdd(QueueEntry& entry);
  void Cascade();
  void CascadeLevel(int level, uint32_t index);
  void Unlink(QueueEntry& entry);
  static void Discard(QueueEntry& entry);
  static void MoveList(QueueEntry& from, QueueEntry& to);
  void LinkTail(QueueEntry& head, QueueEntry& entry, int level);
  int64_t SkipIdle(int64_t j, int64_t time) const;

  int64_t timerJiffies_;
  Timer* runningTimer_ = nullptr;
  bool deletedRunningTimer_ = false;
  std::array<Level, kLevels> levels_;
  ThreadOwner owner_;
};

}  // namespace mom
