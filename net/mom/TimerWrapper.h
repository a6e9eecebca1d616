#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "net/mom/Timer.h"

namespace mom {

class TimerManager;

// One scheduled callback of a Scheduler. Loop thread only.
class TimerWrapper : public std::enable_shared_from_this<TimerWrapper> {
 public:
  using Action = std::function<void()>;

  static std::shared_ptr<TimerWrapper> Create(TimerManager& manager, Action action, uint32_t delay,
                                              uint32_t period = 0);
  void Start();
  // Detaches its handler, then stops the timer.
  void Stop();

  bool Fired() const { return fired_; }
  const Timer& GetTimer() const { return *timer_; }

 private:
  TimerWrapper() = default;
  void OnTimer();

  std::shared_ptr<Timer> timer_;
  Action action_;
  bool fired_ = false;
};

}  // namespace mom
