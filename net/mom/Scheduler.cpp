/*
 * Keeps one timer wrapper per key; Invoke goes through Stop first, so the old timer is stopped
 * before its successor starts.
 */
#include "net/mom/Scheduler.h"

#include "net/mom/TimerManager.h"

namespace mom {

Scheduler::Scheduler(TimerManager& manager) : manager_(manager) {}

Scheduler::~Scheduler() {
  if (!manager_.IsOwnerThread()) return;
  for (auto& [key, wrapper] : timers_) wrapper->Stop();
}

void Scheduler::Invoke(const std::string& key, TimerWrapper::Action action, uint32_t delay,
                       uint32_t period) {
  Stop(key);
  auto wrapper = TimerWrapper::Create(manager_, std::move(action), delay, period);
  timers_[key] = wrapper;
  wrapper->Start();
}

void Scheduler::Stop(const std::string& key) {
  auto it = timers_.find(key);
  if (it == timers_.end()) return;
  // The local keeps the wrapper alive through its Stop, which runs with the key already gone from
  // the map.
  auto wrapper = std::move(it->second);
  timers_.erase(it);
  wrapper->Stop();
}

// Null for an unknown key; a one-shot timer stays listed after firing, since only Stop erases
// entries.
std::shared_ptr<TimerWrapper> Scheduler::Get(const std::string& key) const {
  auto it = timers_.find(key);
  return it == timers_.end() ? nullptr : it->second;
}

}  // namespace mom
