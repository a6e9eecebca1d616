#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

// Destroying the frame also destroys the frames of nested routines it holds.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(handle_type h) noexcept {
  auto next = h.promise().continuation;
  return next ? next : std::noop_coroutine();
}

bool RoutineWaitAwaiter::await_ready() const noexcept {
  if (const auto* op = std::get_if<std::shared_ptr<AsyncOperation>>(&wait.what)) return !*op || (*op)->isDone();
  return false;
}

void RoutineWaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept { state->Suspend(h, wait); }

std::coroutine_handle<> RoutineNestedAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
  auto& p = child.handle_.promise();
  p.state = state;
  p.continuation = h;
  return child.handle_;
}

// A frame only runs once started or awaited, so it always has a state to leave this in.
void Routine::promise_type::unhandled_exception() noexcept {
  if (state) static_cast<RoutineState*>(state)->error = std::current_exception();
}

void RoutineNestedAwaiter::await_resume() {
  auto& error = static_cast<RoutineState*>(state)->error;
  if (error) std::rethrow_exception(std::exchange(error, nullptr));
}

}  // namespace engine
