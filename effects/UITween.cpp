/*
 * Runs curve-driven property tweens: one template base keeps the clock and the play modes, and
 * each component supplies access to its own property. Enabling calls Play, which schedules
 * ResetStart; that writes the starting value and sets isplay. From then on Update advances
 * timeSpeed, samples the curve at Speed * timeSpeed into curveSpeed and writes the blended value.
 * Position and scale override further hooks for their timed, list and return runs. The
 * DeclareFields functions publish these members under each component's own field names.
 */
#include "effects/UITween.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Reflection.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Ombrel {

using engine::Vector2;
using engine::Vector3;

// isplay turns true only in ResetStart, so a call during the delay is still accepted. The
// direction is read when ResetStart runs, so the last Play before that decides it.
template <class V>
void UITweenBase<V>::Play(bool forward) {
  if (isplay) return;
  onceDirection = forward ? 1 : -1;
  Invoke([this] { ResetStart(); }, delay);
}

template <class V>
void UITweenBase<V>::ResetStart() {
  // Written as a negation so that NaN is refused too; the division by Speed below relies on this
  // check.
  if (!(Speed > 0) || !std::isfinite(Speed)) {
    engine::Log::Warning(std::string(kind()) + ".ResetStart: Speed must be a number above 0; the tween does not start");
    return;
  }
  if (!HasTarget()) {
    engine::Log::Error(std::string(kind()) + ".ResetStart: the target is missing; the tween does not start");
    return;
  }
  if (onceDirection == 1) {
    Write(beginValue);
    curveSpeed = 0;
    timeSpeed = 0;
  } else {
    Write(endValue);
    curveSpeed = 1;
    // A backward run starts at the far end of the curve: with Speed 0.5 the clock starts at 2
    // seconds, and 0.5 * 2 samples the curve at 1.
    timeSpeed = 1 / Speed;
  }
  // This hook must follow the writes above, because UITweenScale uses it to replace the value just
  // written.
  AfterReset();
  isplay = true;
}

template <class V>
void UITweenBase<V>::OnEnable() {
  if (FillsOnEnable()) {
    if (!HasTarget()) FillTarget();
    // Read on every enable, so a re-enabled tween begins from whatever value the property has by
    // then.
    if (CapturesOnEnable() && HasTarget()) beginValue = Read();
  }
  Play(true);
}

// The clock advances even when the target is gone; only the write is skipped. A negative d runs
// the curve backward.
template <class V>
void UITweenBase<V>::Advance(float d) {
  timeSpeed += d;
  curveSpeed = curve.Evaluate(Speed * timeSpeed);
  if (HasTarget()) Write(Blend(curveSpeed));
}

// Compares curve values, not time, so it suits a curve that rises from its first key to its last.
// A forward run also ends early if the curve reaches its last key's value partway.
template <class V>
bool UITweenBase<V>::ReachedEnd() const {
  return (onceDirection == 1 && curveSpeed >= LastKey()) || (onceDirection == -1 && curveSpeed <= FirstKey());
}

template <class V>
void UITweenBase<V>::StepOnce(float dt) {
  Advance(dt * static_cast<float>(onceDirection));
  if (ReachedEnd()) {
    // Cleared before the hook, because UITweenPosition may start another leg there, which sets
    // isplay again.
    isplay = false;
    OnOnceEnded();
  }
}

// The frame that uses up the limit still advances and writes first, so callers put their resting
// value on top when this returns true. The counter returns to 0 for the next run. With
// IgnoreTimeScale set and game time stopped, the tween keeps moving while the counter stands
// still.
template <class V>
bool UITweenBase<V>::StepPingPongForTime(float dt, float& current, float limit) {
  current += engine::Time::deltaTime();  // game time, whatever IgnoreTimeScale says
  Advance(dt * pingpangDirection);
  Turn();
  if (current < limit) return false;
  isplay = false;
  current = 0;
  return true;
}

// Between the two end values the direction stays as it was.
template <class V>
void UITweenBase<V>::Turn() {
  if (curveSpeed == LastKey()) pingpangDirection = -1;
  else if (curveSpeed == FirstKey()) pingpangDirection = 1;
}

template <class V>
void UITweenBase<V>::Update() {
  // A mode the component does not handle leaves isplay set but moves nothing.
  if (!isplay || !Handles(playType)) return;
  const float dt = IgnoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  switch (playType) {
    case TweenType::once: StepOnce(dt); break;
    case TweenType::loop:
      Advance(dt);
      if (curveSpeed == LastKey()) ResetStart();  // this frame shows the start again
      break;
    case TweenType::pingPang:
      Advance(dt * pingpangDirection);
      Turn();
      break;
    case TweenType::pingPangByTime: StepTimed(dt); break;
    case TweenType::onceForList: StepList(dt); break;
  }
}

// The template bodies live in this .cpp, so other sources, such as the script binding that calls
// Play and ResetStart, link against these instantiations. A tween over another value type needs
// its own line here.
template class UITweenBase<float>;
template class UITweenBase<Vector3>;
template class UITweenBase<Vector2>;

// ---- alpha ----

void UITweenAlpha::AddRequiredComponents(engine::Node& node) {
  // An existing CanvasGroup is kept, so its settings survive.
  if (!node.GetComponent<engine::CanvasGroup>()) node.AddComponent<engine::CanvasGroup>();
}
bool UITweenAlpha::HasTarget() { return CGroup.Get(*this) != nullptr; }
void UITweenAlpha::FillTarget() { CGroup.Set(GetComponent<engine::CanvasGroup>()); }
float UITweenAlpha::Read() {
  engine::CanvasGroup* g = CGroup.Get(*this);
  return g ? g->alpha() : 0;
}
void UITweenAlpha::Write(const float& v) {
  if (engine::CanvasGroup* g = CGroup.Get(*this)) g->SetAlpha(v);
}
// A rise always starts from 0 and a fall from 1: the blend is not one from beginAlpha.
float UITweenAlpha::Blend(float c) const {
  // With beginAlpha 0.2 and targetAlpha 0.8, ResetStart shows 0.2, then a curve value of 0.5 gives
  // 0.4. Falling from 1 to 0.3, the same curve value gives 0.65.
  return endValue >= beginValue ? endValue * c : 1 - (beginValue - endValue) * c;
}

// ---- anchored position, position, rotation, size ----

bool UITweenAnchoredPosition3D::HasTarget() { return TargetObj.Get(*this) != nullptr; }
// The cast gives null when the node's transform is not a RectTransform; ResetStart then reports
// the missing target.
void UITweenAnchoredPosition3D::FillTarget() { TargetObj.Set(dynamic_cast<engine::RectTransform*>(transform())); }
Vector3 UITweenAnchoredPosition3D::Read() {
  engine::RectTransform* r = TargetObj.Get(*this);
  return r ? r->anchoredPosition3D() : Vector3();
}
void UITweenAnchoredPosition3D::Write(const Vector3& v) {
  if (engine::RectTransform* r = TargetObj.Get(*this)) r->SetAnchoredPosition3D(v);
}

bool UITweenPosition::HasTarget() { return TargetObj.Get(*this) != nullptr; }
void UITweenPosition::FillTarget() { TargetObj.Set(transform()); }
Vector3 UITweenPosition::Read() {
  engine::Transform* t = TargetObj.Get(*this);
  return t ? t->localPosition() : Vector3();
}
void UITweenPosition::Write(const Vector3& v) {
  if (engine::Transform* t = TargetObj.Get(*this)) t->SetLocalPosition(v);
}
void UITweenPosition::OnOnceEnded() {
  if (!needBack) return;
  // Another leg, from where the node is to BackPosition.
  beginValue = Read();
  // This overwrites the configured end, so later runs also head for BackPosition. Calling
  // ResetStart directly starts the leg without the delay.
  endValue = BackPosition;
  ResetStart();
}
void UITweenPosition::StepTimed(float dt) {
  // When the time is up the node returns to where the run began, wherever the swing had got to.
  if (StepPingPongForTime(dt, pingPangCurrentTime, pingPangTime)) Write(beginValue);
}

bool UITweenRotation::HasTarget() { return TargetObj.Get(*this) != nullptr; }
void UITweenRotation::FillTarget() { TargetObj.Set(transform()); }
Vector3 UITweenRotation::Read() {
  engine::Transform* t = TargetObj.Get(*this);
  return t ? t->eulerAngles() : Vector3();
}
// Angles are blended per component as plain numbers, with no shortest-way correction: from 350 to
// 10 the midpoint is 180.
void UITweenRotation::Write(const Vector3& v) {
  if (engine::Transform* t = TargetObj.Get(*this)) t->SetEulerAngles(v);
}
// Going through Invoke instead of Play lets this restart a tween that is already running. The new
// end value takes effect at once, so a running tween blends toward it even before the restart.
// Repeating the same argument does not flip the sign again.
void UITweenRotation::ChangeRotationDirection(bool negative) {
  endValue.z = negative ? -std::fabs(endValue.z) : std::fabs(endValue.z);
  Invoke([this] { ResetStart(); }, delay);
}

bool UITweenSize::HasTarget() { return TargetObj.Get(*this) != nullptr; }
void UITweenSize::FillTarget() { TargetObj.Set(dynamic_cast<engine::RectTransform*>(transform())); }
Vector2 UITweenSize::Read() {
  engine::RectTransform* r = TargetObj.Get(*this);
  return r ? r->sizeDelta() : Vector2();
}
void UITweenSize::Write(const Vector2& v) {
  if (engine::RectTransform* r = TargetObj.Get(*this)) r->SetSizeDelta(v);
}

// ---- scale ----

bool UITweenScale::HasTarget() { return TargetObj.Get(*this) != nullptr; }
void UITweenScale::FillTarget() { TargetObj.Set(transform()); }
Vector3 UITweenScale::Read() {
  engine::Transform* t = TargetObj.Get(*this);
  return t ? t->localScale() : Vector3();
}
void UITweenScale::Write(const Vector3& v) {
  if (engine::Transform* t = TargetObj.Get(*this)) t->SetLocalScale(v);
}
// Timed runs swing between pingPangTimeStartScale and the end value: from 1 to 1.2, a curve value
// of 0.5 gives 1.1. Other modes start at the captured scale.
Vector3 UITweenScale::Blend(float c) const {
  const Vector3 from = playType == TweenType::pingPangByTime ? pingPangTimeStartScale : beginValue;
  return from + (endValue - from) * c;
}
// Captured here instead of in OnEnable, so enabling the component again does not take a
// half-finished scale as its new beginning.
void UITweenScale::Start() {
  if (!HasTarget()) FillTarget();
  beginValue = Read();
}
// Replaces the beginValue that ResetStart has just written. In list mode this still goes to
// TargetObj, which must therefore be set even though the run itself scales TargetList.
void UITweenScale::AfterReset() {
  if (onceDirection == 1 && (playType == TweenType::pingPangByTime || playType == TweenType::onceForList))
    Write(pingPangTimeStartScale);
}
void UITweenScale::StepTimed(float dt) {
  if (StepPingPongForTime(dt, pingPangCurrentTime, pingPangTime)) {
    Write(pingPangTimeStartScale);
    // isplay and the counter are already reset by now, so deactivating the node comes last and
    // leaves a clean state for the next enable.
    timeSpeed = 0;
    if (pingPangAutoDisable) node()->SetActive(false);
  }
}
// Does not use Advance, since that would write a blend to TargetObj. Each listed node gets the end
// value times the curve value: (2, 2, 1) at 0.5 becomes (1, 1, 0.5). Entries that resolve to
// nothing are skipped.
void UITweenScale::StepList(float dt) {
  timeSpeed += dt * static_cast<float>(onceDirection);
  curveSpeed = curve.Evaluate(Speed * timeSpeed);
  for (auto& ref : TargetList)
    if (engine::Transform* t = ref.Get(*this)) t->SetLocalScale(Vector3::Scale(Vector3(curveSpeed, curveSpeed, curveSpeed), endValue));
  if (ReachedEnd()) isplay = false;
}

// ---- reflection ----

namespace {

// A base member seen as the component's own, for the reflection builder.
template <class T, class V, class B>
V T::*As(V B::*m) {
  // For an inherited member, &T::curve has the base class's pointer type; the cast turns it into a
  // member pointer of T, as the builder expects.
  return static_cast<V T::*>(m);
}

// playType travels as an int, and a value outside 0 to 4 becomes once. A new TweenType needs the
// bound raised here and in the rotation binding's SetPlayType.
template <class T>
void Common(engine::Reflection::Builder<T>& b) {
  b.Field("curve", As<T>(&T::curve))
      .Property("playType", [](const T& c) { return static_cast<int>(c.playType); },
                [](T& c, int v) { c.playType = v >= 0 && v <= 4 ? static_cast<TweenType>(v) : TweenType::once; });
}

// The name for beginValue is passed in because it differs by component, down to its capitals.
template <class T>
void Tail(engine::Reflection::Builder<T>& b, const char* begin) {
  b.Field("Speed", As<T>(&T::Speed))
      .Field("IgnoreTimeScale", As<T>(&T::IgnoreTimeScale))
      .Field("isplay", As<T>(&T::isplay))
      .Field(begin, As<T>(&T::beginValue))
      .Field("onceDirection", As<T>(&T::onceDirection))
      .Field("curveSpeed", As<T>(&T::curveSpeed))
      .Field("timeSpeed", As<T>(&T::timeSpeed))
      .Field("pingpangDirection", As<T>(&T::pingpangDirection));
}

}  // namespace

void UITweenAlpha::DeclareFields() {
  auto b = engine::Reflection::Declare<UITweenAlpha>("UITweenAlpha");
  Common(b);
  // Listed by hand instead of through Tail, which would publish the rate as Speed where this
  // component uses speed.
  b.Field("CGroup", &UITweenAlpha::CGroup)
      .Field("delay", As<UITweenAlpha>(&UITweenAlpha::delay))
      .Field("speed", As<UITweenAlpha>(&UITweenAlpha::Speed))
      .Field("beginAlpha", As<UITweenAlpha>(&UITweenAlpha::beginValue))
      .Field("targetAlpha", As<UITweenAlpha>(&UITweenAlpha::endValue))
      .Field("IgnoreTimeScale", As<UITweenAlpha>(&UITweenAlpha::IgnoreTimeScale))
      .Field("isplay", As<UITweenAlpha>(&UITweenAlpha::isplay))
      .Field("curveSpeed", As<UITweenAlpha>(&UITweenAlpha::curveSpeed))
      .Field("timeSpeed", As<UITweenAlpha>(&UITweenAlpha::timeSpeed))
      .Field("pingpangDirection", As<UITweenAlpha>(&UITweenAlpha::pingpangDirection))
      .Field("onceDirection", As<UITweenAlpha>(&UITweenAlpha::onceDirection));
}


void UITweenAnchoredPosition3D::DeclareFields() {
  using T = UITweenAnchoredPosition3D;
  auto b = engine::Reflection::Declare<T>("UITweenAnchoredPosition3D");
  Common(b);
  b.Field("TargetObj", &T::TargetObj).Field("delay", As<T>(&T::delay)).Field("targetPosition", As<T>(&T::endValue));
  Tail(b, "beginPosition");
}

void UITweenPosition::DeclareFields() {
  using T = UITweenPosition;
  auto b = engine::Reflection::Declare<T>("UITweenPosition");
  Common(b);
  // The declared names are data, including spellings such as tagetPosition; they differ from the
  // C++ members and between components, so they should not be tidied up.
  b.Field("TargetObj", &T::TargetObj)
      .Field("delay", As<T>(&T::delay))
      .Field("tagetPosition", As<T>(&T::endValue))
      .Field("needBack", &T::needBack)
      .Field("BackPosition", &T::BackPosition)
      .Field("pingPangTime", &T::pingPangTime)
      .Field("pingPangCurrentTime", &T::pingPangCurrentTime);
  Tail(b, "beginposition");
}

void UITweenRotation::DeclareFields() {
  using T = UITweenRotation;
  auto b = engine::Reflection::Declare<T>("UITweenRotation");
  Common(b);
  b.Field("TargetObj", &T::TargetObj).Field("delay", As<T>(&T::delay)).Field("tagetRotation", As<T>(&T::endValue));
  Tail(b, "beginrotation");
}

void UITweenScale::DeclareFields() {
  using T = UITweenScale;
  auto b = engine::Reflection::Declare<T>("UITweenScale");
  Common(b);
  b.Field("TargetObj", &T::TargetObj)
      .Field("TargetList", &T::TargetList)
      .Field("delay", As<T>(&T::delay))
      .Field("pingPangTimeStartScale", &T::pingPangTimeStartScale)
      .Field("tagetScale", As<T>(&T::endValue))
      .Field("pingPangTime", &T::pingPangTime)
      .Field("pingPangCurrentTime", &T::pingPangCurrentTime)
      .Field("pingPangAutoDisable", &T::pingPangAutoDisable);
  Tail(b, "beginscale");
}

void UITweenSize::DeclareFields() {
  using T = UITweenSize;
  auto b = engine::Reflection::Declare<T>("UITweenSize");
  Common(b);
  b.Field("TargetObj", &T::TargetObj).Field("delay", As<T>(&T::delay)).Field("targetSize", As<T>(&T::endValue));
  Tail(b, "beginSize");
}

void DeclareUITweenFields() {
  UITweenAlpha::DeclareFields();
  UITweenAnchoredPosition3D::DeclareFields();
  UITweenPosition::DeclareFields();
  UITweenRotation::DeclareFields();
  UITweenScale::DeclareFields();
  UITweenSize::DeclareFields();
}

}  // namespace Ombrel
