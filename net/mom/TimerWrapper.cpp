#include "net/mom/TimerWrapper.h"

namespace mom {

std::shared_ptr<TimerWrapper> TimerWrapper::Create(TimerManager& manager, Action action,
                                                   uint32_t delay, uint32_t period) {
  std::shared_ptr<TimerWrapper> wrapper(new TimerWrapper);
  wrapper->timer_ = Timer::Create(manager, delay, period);
  wrapper->action_ = std::move(action);
  // Weak, so a wrapper dropped without Stop leaves only a timer that fires into nothing.
  wrapper->timer_->Arrived = [weak = std::weak_ptr<TimerWrapper>(wrapper)](Timer&) {
    if (auto self = weak.lock()) self->OnTimer();
  };
  return wrapper;
}

void TimerWrapper::Start() { timer_->Start(); }

void TimerWrapper::Stop() {
  timer_->Arrived = nullptr;
  timer_->Stop();
}

void TimerWrapper::OnTimer() {
  fired_ = true;
  // The action may replace this wrapper in its scheduler; keep it alive for the call.
  auto keep = shared_from_this();
  Action action = action_;
  action();
}

}  // namespace mom
