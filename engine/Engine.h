#pragma once
// Engine: owns the scene and the frame loop. One Engine is live at a time (a test fixture
// or the player owns it); static facades (Time, Input, Screen, ...) are reset when it is
// made. Step(dt) runs one frame in this order:
//   input → fixed steps (FixedUpdate, the collision step, then WaitFixed routines, per step) → Start/Update →
//   routines (NextFrame, WaitSeconds, WaitRealtime, AsyncOperation) → timed invokes →
//   LateUpdate → rebuild hooks (canvas, layout) → render phase (cameras' images and their
//   post-effects, engine/ui/RenderPhase.h) → EndOfFrame routines → deferred destroys.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Kernel;
class Scene;

class Engine {
 public:
  using HookId = std::uint64_t;

  // Becomes the live engine; throws std::logic_error when one is live already.
  Engine();
  // Destroys every node (OnDisable/OnDestroy run) and resets the facades.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();  // throws std::logic_error without a live engine
  static bool HasCurrent();

  // One frame with `dt` seconds of unscaled time (negative or non-finite taken as 0). A Step
  // from inside a callback of the frame is refused with an error log.
  void Step(float dt);

  // Application pause/resume: OnApplicationPause(paused) for every active behaviour.
  void Pause(bool paused);
  bool paused() const;
  // Runs OnApplicationQuit for every active behaviour (once), saves the preferences and
  // sets the quit request.
  void Quit();
  bool quitRequested() const;

  // Points of the frame where layers outside the kernel run a pass of their own.
  enum class Phase : std::uint8_t {
    kAfterFixedStep,   // after each fixed step's FixedUpdate and WaitFixed routines
    kAfterUpdate,      // after every Update, before the routines resumed after it
    kAfterLateUpdate,  // after every LateUpdate, before the rebuild phase
    kRebuild,          // the rebuild phase (canvas, layout)
    kFixedPhysics,     // in each fixed step after FixedUpdate, before its WaitFixed routines
  };
  // Functions run at their phase, in the order added; removable from inside a hook.
  HookId AddPhaseHook(Phase phase, std::function<void()> fn);
  void RemovePhaseHook(HookId id);
  HookId AddRebuildHook(std::function<void()> fn) { return AddPhaseHook(Phase::kRebuild, std::move(fn)); }
  void RemoveRebuildHook(HookId id) { RemovePhaseHook(id); }

  // Back to a fresh state: every node destroyed, facades reset, hooks dropped. Refused
  // (logged) from inside a frame.
  void Reset();

  Scene& scene();

 private:
  std::unique_ptr<Kernel> kernel_;
};

}  // namespace engine
