// Engine.Animator, Engine.AnimatorController, Engine.AnimationClip, Engine.AnimatorStateInfo:
// state machines played by name, their parameters, clips and the current state of a layer.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

// A layer's current state as scripts keep it: a copy, not a view.
struct AnimatorStateInfoCopy {
  // StateInfo fills these members by position, so their order must match its initializer; swapping
  // two floats such as length and speed would still compile and mix up the values.
  std::string name;
  int layer = 0;
  float normalizedTime = 0;
  float length = 0;
  float speed = 1;
  bool loop = false;
  // Compares the whole name exactly, with case: "Run" doesn't match "run" or "Base.Run".
  bool IsName(std::string_view n) const { return name == n; }
};

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;

// Fills in what the script left out: Play("Run") reaches the engine with layer -1 and time 0,
// while Play("Run", 1, 0.5) passes through as given.
void Play(Animator* a, std::string state, std::optional<int> layer, std::optional<float> t) {
  a->Play(state, layer.value_or(-1), t.value_or(0));
}
// Takes a snapshot with its own copy of the name, so it doesn't follow the animator; scripts must
// call again to see normalizedTime advance.
std::shared_ptr<AnimatorStateInfoCopy> StateInfo(Animator* a, int layer) {
  const engine::AnimatorStateInfo s = a->GetCurrentStateInfo(layer);
  return std::make_shared<AnimatorStateInfoCopy>(
      AnimatorStateInfoCopy{std::string(s.name), s.layer, s.normalizedTime, s.length, s.speed, s.loop});
}
// Gives null when the animator has no controller. The raw pointer carries no ownership, whereas
// SetController hands over a shared reference.
AnimatorController* Controller(Animator* a) { return a->controller().get(); }
void SetController(Animator* a, std::shared_ptr<AnimatorController> c) { a->SetController(std::move(c)); }
int UpdateMode(Animator* a) { return static_cast<int>(a->updateMode()); }
// Only 2 selects UnscaledTime; other numbers, 1 included, fall back to Normal without an error.
void SetUpdateMode(Animator* a, int m) {
  a->SetUpdateMode(m == 2 ? engine::AnimatorUpdateMode::UnscaledTime : engine::AnimatorUpdateMode::Normal);
}
// Start and stop write one flag, which scripts read back as isInPlayback.
void StartPlayback(Animator* a) { a->SetPlaybackMode(true); }
void StopPlayback(Animator* a) { a->SetPlaybackMode(false); }
// Shared by the animator and controller getters. Builds a new list on each call with the clips in
// the same order; the pointers refer to the clips the shared_ptrs hold and own nothing.
std::vector<AnimationClip*> Clips(const std::vector<std::shared_ptr<AnimationClip>>& clips) {
  std::vector<AnimationClip*> out;
  for (const auto& c : clips) out.push_back(c.get());
  return out;
}
std::vector<AnimationClip*> AnimatorClips(Animator* a) { return Clips(a->clips()); }
std::vector<AnimationClip*> ControllerClips(AnimatorController* c) { return Clips(c->clips()); }
float GetFloat(Animator* a, std::string n) { return a->GetFloat(n); }
void SetFloat(Animator* a, std::string n, float v) { a->SetFloat(n, v); }
int GetInteger(Animator* a, std::string n) { return a->GetInteger(n); }
void SetInteger(Animator* a, std::string n, int v) { a->SetInteger(n, v); }
bool GetBool(Animator* a, std::string n) { return a->GetBool(n); }
void SetBool(Animator* a, std::string n, bool v) { a->SetBool(n, v); }
void SetTrigger(Animator* a, std::string n) { a->SetTrigger(n); }
void ResetTrigger(Animator* a, std::string n) { a->ResetTrigger(n); }

}  // namespace

// Members that need conversion or default arguments go through the functions above; others, such
// as speed, bind straight to Animator. Behaviour, named as the base, is registered earlier by
// BindEngine.
void RegisterEngineAnimator(Binder& b) {
  b.BeginClass<Animator, engine::Behaviour>("Animator")
      .Property("runtimeAnimatorController", &Controller, &SetController)
      .Property("speed", &Animator::speed, &Animator::SetSpeed)
      .Property("updateMode", &UpdateMode, &SetUpdateMode)
      .Getter("layerCount", &Animator::layerCount)
      .Getter("isInPlayback", &Animator::playbackMode)
      .Getter("animationClips", &AnimatorClips)
      .Method("Play", &Play)
      .Method("GetCurrentAnimatorStateInfo", &StateInfo)
      .Method("StartPlayback", &StartPlayback)
      .Method("StopPlayback", &StopPlayback)
      .Method("ForceNormalizedTime", &Animator::ForceNormalizedTime)
      .Method("GetFloat", &GetFloat)
      .Method("SetFloat", &SetFloat)
      .Method("GetInteger", &GetInteger)
      .Method("SetInteger", &SetInteger)
      .Method("GetBool", &GetBool)
      .Method("SetBool", &SetBool)
      .Method("SetTrigger", &SetTrigger)
      .Method("ResetTrigger", &ResetTrigger);
}

void RegisterEngineAnimatorController(Binder& b) {
  b.BeginClass<AnimatorController, engine::Object>("AnimatorController").Getter("animationClips", &ControllerClips);
}

void RegisterEngineAnimationClip(Binder& b) {
  b.BeginClass<AnimationClip, engine::Object>("AnimationClip")
      .Getter("length", &AnimationClip::length)
      .Getter("isLooping", &AnimationClip::isLooping);
}

// Has no base and no constructor here: scripts get one from GetCurrentAnimatorStateInfo, and
// writing a field changes that copy, not the animator.
void RegisterEngineAnimatorStateInfo(Binder& b) {
  b.BeginClass<AnimatorStateInfoCopy>("AnimatorStateInfo")
      .Field("name", &AnimatorStateInfoCopy::name)
      .Field("layer", &AnimatorStateInfoCopy::layer)
      .Field("normalizedTime", &AnimatorStateInfoCopy::normalizedTime)
      .Field("length", &AnimatorStateInfoCopy::length)
      .Field("speed", &AnimatorStateInfoCopy::speed)
      .Field("loop", &AnimatorStateInfoCopy::loop)
      .Method("IsName", &AnimatorStateInfoCopy::IsName);
}

}  // namespace script
