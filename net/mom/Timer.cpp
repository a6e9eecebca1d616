#include "net/mom/Timer.h"

#include "net/mom/Logger.h"
#include "net/mom/TimerManager.h"

namespace mom {

std::shared_ptr<Timer> Timer::Create(TimerManager& manager, uint32_t dueTime, uint32_t period) {
  auto timer = std::make_shared<Timer>(Key(), manager);
  timer->DueTime = dueTime;
  timer->Period = period;
  return timer;
}

void Timer::Start() { manager_.Add(*this); }

void Timer::Stop() {
  State.reset();
  Arrived = nullptr;
  manager_.Remove(*this);
}

void Timer::Trigger() {
  if (!Arrived) return;
  // A copy: a callback that stops its own timer clears Arrived while it runs.
  Callback arrived = Arrived;
  try {
    arrived(*this);
  } catch (const std::exception& e) {
    Logger::Ins()->Error("Timer exception, {0} : {1}", {e.what(), ""});
  } catch (...) {
    Logger::Ins()->Error("Timer exception, {0} : {1}", {"unknown exception", ""});
  }
}

}  // namespace mom
