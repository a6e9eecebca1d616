// Ombrel.UITweenRotation: Play, ChangeRotationDirection, ResetStart and eight variables.
// `curve` reads as a copy of the component's curve; assigning one copies it in.

#include "effects/UITween.h"
#include "engine/Transform.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {
namespace {

using Ombrel::UITweenRotation;

// Changing the returned curve has no effect on the tween until it is assigned back.
std::shared_ptr<engine::AnimationCurve> Curve(UITweenRotation* c) { return std::make_shared<engine::AnimationCurve>(c->curve); }
// Null stores a default-constructed curve, not the EaseInOut01 curve a new component starts with.
void SetCurve(UITweenRotation* c, const std::shared_ptr<engine::AnimationCurve>& v) {
  c->curve = v ? *v : engine::AnimationCurve();
}
int PlayType(UITweenRotation* c) { return static_cast<int>(c->playType); }
// Values 3 and 4 pass this check, but UITweenRotation does not handle those modes, so its Update
// then moves nothing.
void SetPlayType(UITweenRotation* c, int v) {
  c->playType = v >= 0 && v <= 4 ? static_cast<Ombrel::TweenType>(v) : Ombrel::TweenType::once;
}
engine::Transform* Target(UITweenRotation* c) { return c->TargetObj.Get(*c); }
void SetTarget(UITweenRotation* c, engine::Transform* t) { c->TargetObj.Set(t); }
engine::Vector3 End(UITweenRotation* c) { return c->endValue; }
// Members of the template base take the component itself, so the binding checks its class.
void Play(UITweenRotation* c, bool forward) { c->Play(forward); }
// Starts at once, without the delay, and also restarts a running tween.
void ResetStart(UITweenRotation* c) { c->ResetStart(); }
float Delay(UITweenRotation* c) { return c->delay; }
// Read when a start is scheduled; one already waiting keeps its old delay.
void SetDelay(UITweenRotation* c, float v) { c->delay = v; }
float Speed(UITweenRotation* c) { return c->Speed; }
// Not checked here; ResetStart refuses unusable values. A change in mid-run makes the tween jump:
// 1 second in, going from 0.5 to 1 moves the sample point from 0.5 to 1.
void SetSpeed(UITweenRotation* c, float v) { c->Speed = v; }
bool Ignore(UITweenRotation* c) { return c->IgnoreTimeScale; }
void SetIgnore(UITweenRotation* c, bool v) { c->IgnoreTimeScale = v; }
bool IsPlay(UITweenRotation* c) { return c->isplay; }
// Sets the bare flag: false pauses the run with its clock kept, and true resumes it without
// ResetStart.
void SetIsPlay(UITweenRotation* c, bool v) { c->isplay = v; }
void SetEnd(UITweenRotation* c, engine::Vector3 v) { c->endValue = v; }

}  // namespace

// ChangeRotationDirection is bound directly because UITweenRotation declares it itself, while the
// inherited members go through the functions above.
void Tebrix_Ombrel_UITweenRotationWrap::Register(script::Binder& b) {
  b.BeginClass<UITweenRotation, engine::Behaviour>("UITweenRotation")
      .Method("Play", &Play)
      .Method("ChangeRotationDirection", &UITweenRotation::ChangeRotationDirection)
      .Method("ResetStart", &ResetStart)
      .Property("curve", &Curve, &SetCurve)
      .Property("playType", &PlayType, &SetPlayType)
      .Property("TargetObj", &Target, &SetTarget)
      .Property("delay", &Delay, &SetDelay)
      .Property("tagetRotation", &End, &SetEnd)
      .Property("Speed", &Speed, &SetSpeed)
      .Property("IgnoreTimeScale", &Ignore, &SetIgnore)
      .Property("isplay", &IsPlay, &SetIsPlay);
}

}  // namespace hostcore
