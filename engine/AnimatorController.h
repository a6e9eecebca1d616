#pragma once
// AnimatorController: the state machine an Animator runs, made in code or read from a
// ".controller.json" entry (format in docs/ARCHITECTURE.md): parameters, clips with their
// events, and layers of states joined by transitions. There is no blending: a transition
// switches at once. AnimationClip: a clip's name, length, loop flag and events (there are no
// curves: what a clip moves is not modelled). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/Asset.h"
#include "engine/Json.h"

namespace engine {

// A clip event's argument: none, a text, a float or an integer.
using AnimationEventArg = std::variant<std::monostate, std::string, float, int>;

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string function;
  AnimationEventArg arg;
};

class AnimationClip final : public Object {
 public:
  AnimationClip(std::string name, float length, bool loop) : Object(std::move(name)), length_(length), loop_(loop) {}
  float length() const { return length_; }
  bool isLooping() const { return loop_; }
  // Sorted by time (stable among equal times).
  const std::vector<AnimationEvent>& events() const { return events_; }
  void AddEvent(AnimationEvent e);
  // Bumped by every AddEvent on any clip: animators that planned on a clip's events see it.
  static std::uint32_t eventsEpoch() { return eventsEpoch_; }

 private:
  static inline std::uint32_t eventsEpoch_ = 0;
  float length_;
  bool loop_;
  std::vector<AnimationEvent> events_;
};

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
  AnimatorParameter() = default;
  AnimatorParameter(std::string n, AnimatorParameterType t, float def = 0)
      : name(std::move(n)), type(t), defaultFloat(def), defaultInt(static_cast<int>(def)), defaultBool(def != 0) {}
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = 0;  // index into the controller's parameters
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index in the layer; -1: any state
  int to = 0;
  std::optional<float> exitTime;  // normalised time the source state must have reached
  std::vector<AnimatorCondition> conditions;
};

// A state behaviour to make for a state: its registered type name and reflected field values.
struct StateBehaviourSpec {
  std::string type;
  Json fields;
};

struct AnimatorState {
  AnimatorState() = default;
  // Implicit, for brace lists.
  AnimatorState(std::string n, int clipIndex = -1) : name(std::move(n)), clip(clipIndex) {}  // NOLINT
  std::string name;
  int clip = -1;  // index into the controller's clips; -1: none (a one-second empty state)
  float speed = 1;
  int speedParameter = -1;  // a float parameter multiplying the speed; -1: none
  std::vector<StateBehaviourSpec> behaviours;
};

struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // in the order they are tried
  // Filled by Finish(): transitions by source, any-state ones apart.
  std::vector<int> anyState;
  std::vector<std::vector<int>> fromState;
  int FindState(std::string_view name) const;
};

class AnimatorController final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::AnimatorController;
  explicit AnimatorController(std::string name = {}) : Asset(std::move(name), {}) {}
  AssetKind kind() const override { return kKind; }

  // Null with `error` set when the text is no valid controller.
  static std::shared_ptr<AnimatorController> Decode(std::string name, std::string path, std::string_view text,
                                                    std::string& error);

  // ---- building in code; call Finish() once built (Decode does) ----
  int AddParameter(AnimatorParameter p);
  int AddClip(std::shared_ptr<AnimationClip> clip);
  int AddLayer(std::string name);
  // Answers the state's index in the layer.
  int AddState(int layer, AnimatorState state);
  void AddTransition(int layer, AnimatorTransition t);
  // Checks every index and indexes the transitions; false with `error` set on a fault.
  bool Finish(std::string& error);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return clips_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  std::vector<AnimatorLayer>& layers() { return layers_; }
  int FindParameter(std::string_view name) const;  // -1 when absent
  int FindClip(std::string_view name) const;
  bool finished() const { return finished_; }

  // Caps on what a controller file may hold.
  static constexpr std::size_t kMaxLayers = 64, kMaxStates = 4096, kMaxParameters = 1024, kMaxClips = 4096,
                               kMaxEvents = 4096, kMaxTransitions = 16384;

 private:
  AnimatorController(std::string name, std::string path) : Asset(std::move(name), std::move(path)) {}

  std::vector<AnimatorParameter> parameters_;
  std::vector<std::shared_ptr<AnimationClip>> clips_;
  std::vector<AnimatorLayer> layers_;
  std::unordered_map<std::string, int> parameterIndex_;
  bool finished_ = false;
};

}  // namespace engine
