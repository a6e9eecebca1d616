#pragma once
// Animator: runs an AnimatorController on its node. Each layer has a current state whose
// normalised time advances with scaled (or unscaled) time times the animator's speed, the
// state's speed and its multiplier parameter: 1 at the end of the first play, 2 after the
// second loop, still rising past 1 on a held (non-looping) clip; a negative speed runs it back,
// held at 0. At the animation phase (after the timed invokes, before LateUpdate), per layer:
// a state left by Play gets its exit callbacks and the new one its enter callbacks, time
// advances, the clip events passed are sent by name to the node's components (on every loop
// of a looping clip), the state behaviours get their update, then at most one transition fires
// (any-state ones first), switching at once: exit, enter, time 0, its triggers consumed.
// Enabling starts each layer's default state at 0. In playback mode time stands still and no
// transition fires; ForceNormalizedTime sets the time. A throwing state behaviour or event
// receiver is logged and the animator goes on. Main thread only.

#include <cmath>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/Behaviour.h"
#include "engine/StateBehaviour.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

class Animator final : public Behaviour {
 public:
  ~Animator() override;

  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  // Parameters go back to their defaults and the state behaviours are made anew. A controller
  // that was not finished (or failed to) leaves the animator inert.
  void SetController(std::shared_ptr<AnimatorController> controller);

  float speed() const { return speed_; }
  void SetSpeed(float s) {
    Unquiet();
    speed_ = std::isfinite(s) ? s : 0.0f;
  }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode m) {
    Unquiet();
    updateMode_ = m;
  }

  // Parameters by name. An unknown name, or one of another type, is warned about once per
  // name and reads 0 / false.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  int GetInteger(std::string_view name) const;
  void SetInteger(std::string_view name, int v);
  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool v);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Makes `state` current at `normalizedTime` on `layer`, or on every layer that has it (-1).
  // Read at once through GetCurrentStateInfo; the callbacks follow at the animation phase.
  // A state no layer has is warned about.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // An empty info (no name) for a layer that does not exist.
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;

  bool playbackMode() const { return playback_; }
  void SetPlaybackMode(bool on) {
    Unquiet();
    playback_ = on;
  }
  // The current state's normalised time on every layer (below 0 taken as 0).
  void ForceNormalizedTime(float t);

  // The controller's clips (none without one).
  const std::vector<std::shared_ptr<AnimationClip>>& clips() const;
  // Every state behaviour, layer by layer, state by state, in the controller's order.
  const std::vector<StateBehaviour*>& behaviours() const { return ordered_; }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (StateBehaviour* b : ordered_)
      if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
    return out;
  }

  // ---- driven by the animation phase ----
  // Animators whose step is quiet (one layer, its state entered, no transition that can fire
  // until something is written, no clip events, at most one state behaviour) are stepped from
  // the phase's own dense record of them: their time and that behaviour's update, the
  // animator untouched. Anything that could change such a step (a parameter, speed, mode,
  // Play, the controller, disabling) turns the record back to the full step first.
  static void UpdateAll();
  // The fields a full step reads (those of its first layer; further layers spill).
  static const std::size_t kStepFieldsFrom, kStepFieldsEnd;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Range {
    std::uint32_t begin = 0, end = 0;
  };
  // What a frame needs of a state, gathered when the controller is set (a controller is
  // fixed once an animator runs it), so a step does not walk the controller's tables.
  struct StateRun {
    const AnimatorState* state = nullptr;
    const AnimationClip* clip = nullptr;
    Range behaviours;
    float length = 1;  // the clip's, 1 s without one
    // 1 / length when that is exact (a power of two), which makes multiplying by it give the
    // division's very result; 0 otherwise.
    float exactInverse = 1;
  };
  struct Layer {
    StateRun run;  // the current state's, copied in so a step reads the animator only
    StateBehaviour* lead = nullptr;  // its first behaviour, kept here for the look-ahead and the update
    int state = -1;
    float normalized = 0;
    int exitState = -1;  // left by Play, exit callbacks still due
    float exitTime = 0;
    std::uint32_t serial = 0;  // bumped by every change of state
    // Set when a check found no transition to fire and none waiting on an exit time: until a
    // parameter is written or the state changes, the next check would find the same.
    std::uint32_t quietSerial = 0, quietEpoch = 0;
    bool quiet = false;
    bool entered = false;
    bool eventsFromStart = true;  // events at the state's start time still to come
  };
  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  enum class Call { Enter, Update, Exit };
  struct QuietRun;
  struct QuietRuns;
  static QuietRuns& Runs();

  // Hands layer 0's time back from the phase's record and ends its quiet steps.
  void Unquiet();
  // After a full step: whether the next ones may be quiet ones.
  void Plan();
  // What the full step does after the update callback, for a quiet step whose callback
  // changed something.
  void AfterQuietUpdate(std::uint64_t generation, std::uint32_t serial);
  static void QuietStep(QuietRuns& all, std::size_t i, float scaled, float unscaled);

  void StartDefaultStates();
  void SetState(std::size_t li, int state);
  void Step(float dt);
  // False when the animator must stop this frame (destroyed, disabled, controller swapped,
  // or the layer's state changed from inside a callback).
  bool StepLayer(std::size_t li, float dt);
  template <Call call>
  bool CallBehaviours(std::size_t li, int state, float normalized);
  template <Call call>
  bool CallRange(std::size_t li, Range r, const AnimatorStateInfo& info);
  bool SendEvents(std::size_t li, const AnimationClip& clip, float len, float from, float to, bool inclusive);
  bool Fire(std::size_t li, int transition);
  bool EnterPending(std::size_t li);
  bool CheckTransitions(std::size_t li);
  bool ConditionHolds(const AnimatorCondition& c) const;
  AnimatorStateInfo Info(std::size_t li, int state, float normalized) const;
  float StateLength(const AnimatorState& s) const;
  bool Alive(std::uint64_t generation, std::size_t li, std::uint32_t serial) const;
  const Param* Find(std::string_view name, AnimatorParameterType type, bool orTrigger = false) const;
  Param* Find(std::string_view name, AnimatorParameterType type, bool orTrigger = false);
  void Warn(std::string_view what, std::string_view name) const;

  // The fields a quiet step of a one-layer animator reads fill two lines of their own (see
  // kStepFieldsFrom); the rest lie around them. Animators are a whole number of lines long,
  // so every one in a slab starts on a line.
  std::shared_ptr<AnimatorController> controller_;  // the step asks layers_ instead
  std::span<Param> params_;
  std::unique_ptr<std::byte[]> spill_;
  std::uint32_t slot_ = 0xFFFFFFFFu;  // place in the animation phase's records
  // The step's lines: empty without a (usable) controller.
  alignas(64) std::span<Layer> layers_;
  std::uint64_t generation_ = 0;  // bumped by SetController
  float speed_ = 1;
  std::uint32_t paramEpoch_ = 0;  // bumped by every parameter write
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool playback_ = false;
  // isActiveAndEnabled() as OnEnable and OnDisable last told it, kept beside the step's
  // other fields (the kernel calls them right as it flips the flag).
  bool live_ = false;
  // The per-frame state lives in one block, inside the animator while it fits (the first
  // layer within the step's lines), parameters after the layers.
  alignas(8) std::byte local_[104];
  std::vector<StateBehaviour*> ordered_;
  std::vector<std::unique_ptr<StateBehaviour>> owned_;
  std::vector<StateRun> runs_;         // per state, layer after layer
  std::vector<std::uint32_t> stateBase_;  // first range of each layer
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
