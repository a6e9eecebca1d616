#pragma once
// Behaviour: a component with an enabled switch and the lifecycle hooks the frame loop calls.
// Lifecycle: Awake once, when first active in hierarchy (at AddComponent if the node is
// active); OnEnable/OnDisable on every change of "active and enabled"; Start once, before
// the first FixedUpdate/Update/LateUpdate it gets; OnDestroy once, if it was awoken.
// Routines and invokes started on a behaviour stop when it is disabled or destroyed.
// Main thread only.

#include <cstdint>
#include <functional>
#include <new>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/SlabPool.h"

namespace engine {

struct RoutineState;
using RoutineId = std::uint64_t;  // 0: no routine
using InvokeId = std::uint64_t;   // 0: no invoke

class Behaviour : public Component {
 public:
  Behaviour() { isBehaviour_ = true; }
  ~Behaviour() override;
  // The behaviour `c` is, or null: a flag test, not a cast.
  static Behaviour* Of(Component* c) { return c && c->isBehaviour_ ? static_cast<Behaviour*>(c) : nullptr; }
  // Behaviours come from the slab pool, so a pass over them walks dense memory.
  static void* operator new(std::size_t size) { return SlabPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { SlabPool::Free(p, size); }
  static void* operator new(std::size_t size, std::align_val_t a) {
    return SlabPool::ServesAligned(size, static_cast<std::size_t>(a)) ? SlabPool::Allocate(size) : ::operator new(size, a);
  }
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {
    if (SlabPool::ServesAligned(size, static_cast<std::size_t>(a))) SlabPool::Free(p, size);
    else ::operator delete(p, a);
  }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, node active in hierarchy, and OnEnable has run.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // Runs the routine synchronously to its first suspension, then from the frame loop.
  // Answers 0 (and logs a warning) when the behaviour is disabled or its node inactive or
  // being destroyed (allowed inside Awake), or when the routine ends before suspending.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineId id) const;

  // Calls fn after `delaySeconds` of scaled time, at the timed-invoke phase of the frame.
  InvokeId Invoke(std::function<void()> fn, float delaySeconds);
  // Then again every `periodSeconds` (must be > 0, else logged and refused: answers 0; one
  // below kMinRepeatPeriod is raised to it).
  InvokeId InvokeRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds);
  static constexpr float kMinRepeatPeriod = 0.00001f;
  void CancelInvoke(InvokeId id);
  void CancelInvoke();  // all of this behaviour's
  bool IsInvoking() const { return invokeCount_ > 0; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions only note that a subclass does not override them, so the frame loop
  // stops calling them; an override must not call the base (it would drop out too).
  virtual void FixedUpdate() { DropHook(kFixedHook); }
  virtual void Update() { DropHook(kUpdateHook); }
  virtual void LateUpdate() { DropHook(kLateHook); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Kernel;
  friend class RoutineScheduler;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool activeAndEnabled_ = false;
  bool startQueued_ = false;
  static constexpr std::uint8_t kFixedHook = 1, kUpdateHook = 2, kLateHook = 4;
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  // Set by a base frame hook, so the pass learns of it without reading the object again.
  static inline bool baseHookRan_ = false;
  void DropHook(std::uint8_t hook) {
    hooks_ &= static_cast<std::uint8_t>(~hook);
    baseHookRan_ = true;
  }
  std::uint8_t hooks_ = kFixedHook | kUpdateHook | kLateHook;  // per-frame hooks still called
  std::uint8_t arriving_ = 0;      // per pass: waiting in the pass's arrivals
  std::uint32_t passSlot_[3] = {kNoSlot, kNoSlot, kNoSlot};  // index in each pass's list
  std::uint64_t seq_ = 0;          // creation order, the order of every pass
  std::size_t registryIndex_ = 0;  // slot in the kernel's behaviour list
  // The two counts side by side: no padding, so a behaviour with one pointer of its own fits
  // a 144-byte block, and the pass walks fewer lines.
  int routineCount_ = 0;           // live routines, so disabling skips the scan when 0
  int invokeCount_ = 0;
  RoutineState* routineHead_ = nullptr;  // the first of its live routines
};

}  // namespace engine
