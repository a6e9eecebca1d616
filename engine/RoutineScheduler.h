#pragma once
// RoutineScheduler: the running routines of the live engine and the phases that resume them.
// Internal to the engine (Behaviour and Kernel use it). Main thread only.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Behaviour;

// One started routine: its root frame, the innermost frame that is suspended, and what it
// waits for.
struct RoutineState {
  enum class Kind { None, NextFrame, EndOfFrame, Seconds, Realtime, Fixed, Async };

  std::uint64_t id = 0;
  Behaviour* owner = nullptr;
  Routine root;
  std::coroutine_handle<> current;
  Kind kind = Kind::None;
  double until = 0;         // Seconds: scaled time; Realtime: real time
  std::int64_t frame = 0;   // NextFrame: the frame it was suspended in
  std::shared_ptr<AsyncOperation> op;
  bool running = false;     // inside resume(); stopping then waits until it suspends
  bool dead = false;        // finished or stopped; removed at the next compaction

  // Records a suspension (called by Routine::WaitAwaiter).
  void Suspend(std::coroutine_handle<> h, const AnyWait& wait);
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  std::uint64_t Start(Behaviour* owner, Routine routine);
  void Stop(std::uint64_t id);
  void StopAll(Behaviour* owner);
  bool IsRunning(std::uint64_t id) const;

  // Frame phases.
  void ResumeFixed();
  void ResumeAfterUpdate();
  void ResumeEndOfFrame();
  // Frees every frame (engine reset and shutdown).
  void Clear();

 private:
  template <class Ready>
  void ResumeWhere(Ready ready);
  void Resume(RoutineState& s);
  void Kill(RoutineState& s);
  void Compact();
  std::vector<std::unique_ptr<RoutineState>> states_;
  std::uint64_t nextId_ = 1;
  int iterating_ = 0;
};

}  // namespace engine
