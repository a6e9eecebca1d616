#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/mom/TimerWrapper.h"

namespace mom {

class TimerManager;

// Runs callbacks after a delay, optionally every period after that, on the loop thread's wheel.
// A scheduler holds at most one timer per key ("keep-alive", "reconnect", ...): C++ callbacks
// have no identity to key on, so callers name them. Loop thread only.
class Scheduler {
 public:
  explicit Scheduler(TimerManager& manager);
  // Stops every timer when destroyed on the loop thread; elsewhere the timers are left to fire
  // into nothing, since the wheel must not be touched off its thread.
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Replaces any timer under `key` by one firing after `delay` ms (and every `period` + 1 ms
  // after that when `period` is not 0).
  void Invoke(const std::string& key, TimerWrapper::Action action, uint32_t delay, uint32_t period = 0);
  void Stop(const std::string& key);
  std::shared_ptr<TimerWrapper> Get(const std::string& key) const;

 private:
  TimerManager& manager_;
  std::map<std::string, std::shared_ptr<TimerWrapper>> timers_;
};

}  // namespace mom
