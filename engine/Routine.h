#pragma once
// Routine: a frame-stepped C++20 coroutine, started on a behaviour with
// Behaviour::StartRoutine. It runs synchronously to its first suspension and then from the
// frame loop. Inside, `co_await` accepts only:
//   NextFrame{}        resumed after the next frame's Update
//   EndOfFrame{}       resumed at the end of this frame (after LateUpdate and rebuilds)
//   WaitSeconds{s}     scaled time (never while the time scale is 0)
//   WaitRealtime{s}    unscaled real time
//   WaitFixed{}        after the next fixed step
//   Routine            runs nested to its end, then this one goes on at once
//   shared_ptr<AsyncOperation> (or a subclass)   resumed once it is done
//   AnyWait            any of the above except Routine, chosen at run time
// An exception leaving a routine is logged as an error and ends it; from a nested routine
// it reaches the awaiting routine first. Destroying a Routine object (or stopping the
// started routine) frees the coroutine frame and every nested frame. Main thread only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/AsyncOperation.h"
#include "engine/SlabPool.h"

namespace engine {

struct RoutineState;
struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
  float seconds = 0;
};
struct WaitRealtime {
  float seconds = 0;
};
struct WaitFixed {};

// One wait chosen at run time (e.g. by a script driving a routine).
struct AnyWait {
  std::variant<NextFrame, EndOfFrame, WaitSeconds, WaitRealtime, WaitFixed, std::shared_ptr<AsyncOperation>> what;
};

// What a routine's suspension records: the frame suspended and what it waits for. The base of
// the scheduler's state, so the awaiters of the fixed waits write it inline in the routine.
struct RoutineSuspension {
  enum class Kind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, Realtime, Fixed, Async };

  std::coroutine_handle<> current;
  std::shared_ptr<AsyncOperation> op;
  Kind kind = Kind::None;

  void Suspend(std::coroutine_handle<> h, NextFrame) { Set(h, Kind::NextFrame); }
  void Suspend(std::coroutine_handle<> h, EndOfFrame) { Set(h, Kind::EndOfFrame); }
  void Suspend(std::coroutine_handle<> h, WaitFixed) { Set(h, Kind::Fixed); }
  void Suspend(std::coroutine_handle<> h, WaitSeconds w);   // in RoutineScheduler.cpp
  void Suspend(std::coroutine_handle<> h, WaitRealtime w);
  void Suspend(std::coroutine_handle<> h, const AnyWait& wait);
  void Set(std::coroutine_handle<> h, Kind k) {
    current = h;
    kind = k;
    if (op) [[unlikely]] op.reset();
  }
};

class Routine;

// Suspends the awaiting routine and records what it waits for in the routine's state.
struct RoutineWaitAwaiter {
  RoutineSuspension* state;
  AnyWait wait;
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<> h) noexcept;
  void await_resume() const noexcept {}
};

// A wait fixed at compile time: recorded in the routine's state without a run-time choice.
template <class W>
struct RoutineFixedAwaiter {
  RoutineSuspension* state;
  [[no_unique_address]] W wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) noexcept { state->Suspend(h, wait); }
  void await_resume() const noexcept {}
};

struct RoutineNestedAwaiter;

class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(handle_type h) noexcept;
    void await_resume() const noexcept {}
  };

  // Two pointers, so a small routine's frame fits one cache line: the exception a frame ends
  // with waits in the routine's state (one frame of a routine runs at a time), where the
  // awaiting frame or, at the root, the scheduler takes it.
  struct promise_type {
    RoutineSuspension* state = nullptr;    // set when started or awaited
    std::coroutine_handle<> continuation;  // the awaiting routine, when nested

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // Frames come from the slab pool, so routines started together lie together.
    static void* operator new(std::size_t size) { return SlabPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { SlabPool::Free(p, size); }

    RoutineFixedAwaiter<NextFrame> await_transform(NextFrame w) { return {state, w}; }
    RoutineFixedAwaiter<EndOfFrame> await_transform(EndOfFrame w) { return {state, w}; }
    RoutineFixedAwaiter<WaitSeconds> await_transform(WaitSeconds w) { return {state, w}; }
    RoutineFixedAwaiter<WaitRealtime> await_transform(WaitRealtime w) { return {state, w}; }
    RoutineFixedAwaiter<WaitFixed> await_transform(WaitFixed w) { return {state, w}; }
    RoutineWaitAwaiter await_transform(AnyWait w) { return {state, std::move(w)}; }
    template <class Op, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>>
    RoutineWaitAwaiter await_transform(std::shared_ptr<Op> op) {
      return {state, {std::shared_ptr<AsyncOperation>(std::move(op))}};
    }
    RoutineNestedAwaiter await_transform(Routine&& r);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

 private:
  friend class RoutineScheduler;
  friend struct RoutineNestedAwaiter;
  explicit Routine(handle_type h) : handle_(h) {}
  handle_type handle_;
};

// Starts a nested routine in place; the awaiting one resumes when it finishes.
struct RoutineNestedAwaiter {
  RoutineSuspension* state;
  Routine child;
  bool await_ready() const noexcept { return child.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> h) noexcept;
  void await_resume();
};

inline Routine Routine::promise_type::get_return_object() {
  return Routine(handle_type::from_promise(*this));
}

inline RoutineNestedAwaiter Routine::promise_type::await_transform(Routine&& r) {
  return {state, std::move(r)};
}

}  // namespace engine
