#pragma once
// Kernel: the state behind the live Engine — behaviour registry, lifecycle dispatch,
// destruction (deferred and immediate), routines, timed invokes and rebuild hooks.
// Internal to the engine; other layers use Engine, Node, Behaviour and Object.
// Main thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"

namespace engine {

class Behaviour;
class Component;
class Node;

class Kernel {
 public:
  Kernel();
  ~Kernel();

  static Kernel& Current();  // throws std::logic_error without a live engine
  static Kernel* TryCurrent();
  static void SetCurrent(Kernel* k);

  Scene& scene() { return scene_; }
  RoutineScheduler& routines() { return routines_; }

  // Frame.
  void Step(float dt);
  void Pause(bool paused);
  bool paused() const { return paused_; }
  void Quit();
  // Phase hooks (phase numbers of Engine::Phase).
  std::uint64_t AddHook(std::uint8_t phase, std::function<void()> fn);
  void RemoveHook(std::uint64_t id);
  void Shutdown();  // destroys every node, frees every frame

  bool inStep() const { return inStep_; }

  // Lifecycle.
  // Enabled, on a node active in hierarchy, neither being destroyed: routines and invokes
  // may start (also inside Awake, before OnEnable).
  static bool CanRun(const Behaviour* b);
  // On a node active in hierarchy, neither being destroyed; enabled or not.
  static bool OnLiveNode(const Behaviour* b);
  void Register(Behaviour* b);
  // Brings a behaviour's Awake/OnEnable/OnDisable state in line with its flags.
  void Refresh(Behaviour* b);
  // Recomputes activeInHierarchy below `node` and refreshes every behaviour there.
  void PropagateActive(Node* node);

  // Destruction.
  void Destroy(Object* obj, float delaySeconds);
  void DestroyNodeNow(Node* node);
  void DestroyComponentNow(Component* c);
  void Bury(std::unique_ptr<Object> obj);  // freed at the end of the frame

  // Timed invokes.
  std::uint64_t AddInvoke(Behaviour* owner, std::function<void()> fn, float delay, float period);
  void CancelInvoke(Behaviour* owner, std::uint64_t id);  // id 0: all of the owner's
  void CancelInvokes(Behaviour* owner) { CancelInvoke(owner, 0); }

 private:
  struct Invoke {
    std::uint64_t id;
    Behaviour* owner;
    std::function<void()> fn;
    double due;
    double period;  // 0: once
    bool dead;
  };
  struct Deferred {
    Handle<Object> obj;
    double due;
  };
  struct Hook {
    std::uint64_t id;
    std::uint8_t phase;
    std::function<void()> fn;
  };
  // One per-frame pass (fixed, update, late): the behaviours that override its hook and are
  // active, enabled and started, in creation order. A behaviour leaving the pass nulls its
  // entry; one joining it waits among the arrivals, sorted by creation, which the dispatch
  // walks alongside the entries and which are merged in between passes, so the entries never
  // move while a pass runs.
  struct PassEntry {
    Behaviour* b;  // null once it left the pass
    std::uint64_t seq;
  };
  struct PassList {
    std::vector<PassEntry> entries;
    std::vector<PassEntry> arrivals;
    std::size_t holes = 0;
    std::size_t cursor = 0;  // while dispatching: the first arrival not yet passed
    std::uint64_t mark = 0;  // while dispatching: the creation number reached
    bool dispatching = false;
    bool sorted = true;  // arrivals in creation order
  };
  static constexpr int kPasses = 3;

  template <class Fn>
  void Call(Behaviour* b, Fn&& fn);  // runs a hook, logging what it throws
  // Runs fn on every active and enabled behaviour (Pause and Quit).
  template <class Fn>
  void DispatchAll(Fn&& fn);
  template <int Pass>
  void DispatchPass();
  template <int Pass>
  void CallPass(Behaviour* b);
  template <int Pass>
  void RunArrivals(std::uint64_t before);
  static bool WantsPass(const Behaviour* b, int pass);
  // Brings b's membership of every pass in line with its flags.
  void SyncPasses(Behaviour* b);
  void LeavePass(Behaviour* b, int pass);
  void MergeArrivals(int pass);
  void PurgeArrivals();  // drops destroyed behaviours before their memory goes

  void RunStarts();
  void RunFixedSteps();
  void RunInvokes();
  void RunHooks(std::uint8_t phase);
  void RunDeferredDestroys();
  void CompactRegistry();
  void Forget(Behaviour* b);  // off the registry, routines and invokes stopped
  void NotifyDestroy(Component* c);  // OnDestroy / OnDetached
  void MarkSubtreeDestroyed(Node* node);
  void MarkActive(Node* node);  // PropagateActive's flag pass

  Scene scene_;
  RoutineScheduler routines_;
  std::vector<Behaviour*> registry_;  // creation order; null once destroyed
  std::uint64_t nextSeq_ = 1;
  PassList passes_[kPasses];
  std::size_t registryHoles_ = 0;
  std::vector<Handle<Behaviour>> startQueue_;
  std::vector<Behaviour*> activating_;  // PropagateActive's behaviours, nested passes above
  std::vector<Invoke> invokes_;
  std::uint64_t nextInvokeId_ = 1;
  double nextInvokeDue_ = std::numeric_limits<double>::infinity();  // earliest due, or later
  std::vector<Deferred> deferred_;
  std::vector<Hook> hooks_;
  std::uint64_t nextHookId_ = 1;
  std::vector<std::unique_ptr<Object>> graveyard_;
  int dispatching_ = 0;  // >0 while iterating the registry: no compaction then
  bool inStep_ = false;
  bool inHooks_ = false;
  bool inInvokes_ = false;
  bool paused_ = false;
  bool quitDone_ = false;
  bool shutDown_ = false;
};

}  // namespace engine
