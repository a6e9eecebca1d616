#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>

namespace mom {

class Timer;
class TimerManager;

// A link of a slot's circular list. A slot head has no timer and points to itself when empty.
struct QueueEntry {
  QueueEntry* Prev = nullptr;
  QueueEntry* Next = nullptr;
  std::shared_ptr<Timer> Owner;  // keeps the timer alive while the wheel holds it
  int Level = -1;                // wheel level while linked into a slot, else -1
};

// One timer of the wheel: fires DueTime jiffies after it is started, then every Period + 1.
// Loop thread only (the wheel's owner thread), like the wheel itself.
class Timer : public std::enable_shared_from_this<Timer> {
  struct Key {
    explicit Key() = default;
  };

 public:
  using Callback = std::function<void(Timer&)>;
  Timer(Key, TimerManager& manager) : manager_(manager) {}

  static std::shared_ptr<Timer> Create(TimerManager& manager, uint32_t dueTime, uint32_t period = 0);

  void Start();
  // Clears State and Arrived, then takes the timer out of the wheel.
  void Stop();
  // Calls Arrived; an exception is logged and goes no further.
  void Trigger();

  bool IsStarted() const { return started_; }

  uint32_t DueTime = 0;
  uint32_t Period = 0;
  std::any State;
  int64_t Expires = 0;
  Callback Arrived;

 private:
  friend class TimerManager;
  TimerManager& manager_;
  QueueEntry entry_;  // reused across re-arms of a periodic timer
  bool started_ = false;
};

}  // namespace mom
