#pragma once
// RoutineScheduler: the running routines of the live engine and the phases that resume them.
// Internal to the engine (Behaviour and Kernel use it). Main thread only.

#include <coroutine>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"
#include "engine/SlabPool.h"
#include "engine/Time.h"

namespace engine {

class Behaviour;

// One started routine: its root frame, the innermost frame that is suspended, and what it
// waits for.
struct RoutineState {
  enum class Kind { None, NextFrame, EndOfFrame, Seconds, Realtime, Fixed, Async };

  // What a resumption reads and writes comes first, within one cache line.
  std::coroutine_handle<> current;
  Routine root;
  std::uint64_t id = 0;
  double until = 0;         // Seconds: scaled time; Realtime: real time
  int list = -1;            // the wait list it is on, -1 while on none
  std::uint64_t slot = 0;   // its place there
  // Apart from `list`: a load of both at once would wait on the store of `kind` just made.
  Kind kind = Kind::None;
  bool running = false;     // inside resume(); stopping then waits until it suspends
  bool dead = false;        // finished or stopped; freed once nothing refers to it

  Behaviour* owner = nullptr;
  std::shared_ptr<AsyncOperation> op;
  RoutineState* ownerPrev = nullptr;  // neighbours among the owner's routines
  RoutineState* ownerNext = nullptr;

  // Records a suspension (called by the awaiters).
  void Suspend(std::coroutine_handle<> h, const AnyWait& wait);
  // The frame it suspended in is noted by the scheduler, which knows it already.
  void Suspend(std::coroutine_handle<> h, NextFrame) { Set(h, Kind::NextFrame); }
  void Suspend(std::coroutine_handle<> h, EndOfFrame) { Set(h, Kind::EndOfFrame); }
  void Suspend(std::coroutine_handle<> h, WaitSeconds w) {
    Set(h, Kind::Seconds);
    until = Time::timeAsDouble() + w.seconds;
  }
  void Suspend(std::coroutine_handle<> h, WaitRealtime w) {
    Set(h, Kind::Realtime);
    until = Time::realtimeAsDouble() + w.seconds;
  }
  void Suspend(std::coroutine_handle<> h, WaitFixed) { Set(h, Kind::Fixed); }
  void Set(std::coroutine_handle<> h, Kind k) {
    current = h;
    kind = k;
    if (op) op.reset();
  }

  static void* operator new(std::size_t size) { return SlabPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { SlabPool::Free(p, size); }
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
  // Routines waiting for one kind of wake-up, in the order they suspended. Positions are
  // absolute (an entry's index is its slot less `base`), so dropping the resumed prefix moves
  // entries without renumbering the routines; a leaving routine nulls its entry.
  struct Waiting {
    RoutineState* s;
    std::uint64_t id;
    double at;  // NextFrame: the frame it suspended in; Seconds/Realtime: the due time
  };
  struct WaitList {
    std::vector<Waiting> items;
    std::uint64_t base = 0;
    std::size_t holes = 0;
  };
  bool ResumeNextFrameInPlace(double frame);
  enum List { kNextFrame, kEndOfFrame, kFixed, kSeconds, kRealtime, kAsync, kLists };
  // A routine found due at a phase's start, resumed in start order.
  struct Due {
    std::uint64_t id;
    int list;
    std::uint64_t slot;
  };

  void Resume(RoutineState& s);
  void Kill(RoutineState& s);
  void Enlist(RoutineState& s);
  void Delist(RoutineState& s);
  void Tidy(WaitList& w);
  template <class Ready>
  void Gather(int list, Ready ready);
  void ResumeGathered();
  template <class Phase>
  void RunPhase(Phase gather, std::initializer_list<int> lists);
  void FreeDead();

  std::unordered_map<std::uint64_t, std::unique_ptr<RoutineState>> states_;
  WaitList lists_[kLists];
  std::vector<Due> due_;
  bool dueSorted_ = true;
  std::vector<std::uint64_t> dead_;  // ids to free once no phase is walking
  std::uint64_t nextId_ = 1;
  double frame_ = 0;  // the frame count, as of the latest resumption
  int iterating_ = 0;
};

}  // namespace engine
