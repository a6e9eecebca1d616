#pragma once
// RoutineScheduler: the running routines of the live engine and the phases that resume them.
// Internal to the engine (Behaviour and Kernel use it). Main thread only.

#include <coroutine>
#include <initializer_list>
#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"
#include "engine/SlabPool.h"
#include "engine/Time.h"

namespace engine {

class Behaviour;

// One started routine: its root frame, the innermost frame that is suspended (in the base),
// and what it waits for.
struct RoutineState : RoutineSuspension {
  // What a resumption reads and writes comes first: the base, then these.
  bool running = false;     // inside resume(); stopping then waits until it suspends
  bool dead = false;        // finished or stopped; freed once nothing refers to it
  // Apart from `kind`: a load of both at once would wait on the store of `kind` just made.
  int list = -1;            // the wait list it is on, -1 while on none
  Routine root;
  std::uint64_t slot = 0;   // its place there
  double until = 0;         // Seconds: scaled time; Realtime: real time
  std::uint64_t id = 0;
  std::exception_ptr error;  // what the latest frame to end threw, until its awaiter takes it

  Behaviour* owner = nullptr;
  RoutineState* ownerPrev = nullptr;  // neighbours among the owner's routines
  RoutineState* ownerNext = nullptr;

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
  // Sixteen bytes, so a walk reads four entries per cache line; the start order, needed only
  // to sort, is the state's id.
  struct Waiting {
    RoutineState* s;
    double at;  // NextFrame: the frame it suspended in; Seconds/Realtime: the due time
  };
  struct WaitList {
    std::vector<Waiting> items;
    std::uint64_t base = 0;
    std::size_t holes = 0;
  };
  bool ResumeNextFrameInPlace(double frame);
  bool NextFrameInStartOrder(double frame);
  enum List { kNextFrame, kEndOfFrame, kFixed, kSeconds, kRealtime, kAsync, kLists };
  // A routine found due at a phase's start, resumed in start order.
  struct Due {
    std::uint64_t id;
    int list;
    std::uint64_t slot;
  };

  void Resume(RoutineState& s);
  void AfterResume(RoutineState& s);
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
  // Whether the NextFrame list's ids ascend with their places (appends in start order), so a
  // frame can resume it in place without checking; the largest id appended.
  bool nextFrameOrdered_ = true;
  std::uint64_t nextFrameLastId_ = 0;
  int iterating_ = 0;
};

}  // namespace engine
