#pragma once
// The six UI tween components: each animates one property of a node along an editor-set curve
// with no script, starting by itself when enabled (after `delay` seconds of game time) and
// playing once, in a loop, back and forth, back and forth for a time, or (scale) once over a
// list of nodes. They share one template base and are independent of the tweening library.
// Tween time runs from 0 to 1 / Speed over the curve's keys; a `loop` run restarts and a
// `pingPang` run turns only when the curve meets its end key's value exactly.
// Main thread only.

#include <cstdint>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/NodeRef.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace Ombrel {

enum class TweenType : std::int32_t { once = 0, loop = 1, pingPang = 2, pingPangByTime = 3, onceForList = 4 };

template <class V>
class UITweenBase : public engine::Behaviour {
 public:
  engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut01();
  TweenType playType = TweenType::once;
  float delay = 1;
  V endValue{};
  float Speed = 0.5f;
  bool IgnoreTimeScale = true;
  bool isplay = false;
  V beginValue{};
  std::int32_t onceDirection = 1;
  float curveSpeed = 0;
  float timeSpeed = 0;
  float pingpangDirection = 1;

  // Nothing while running; else the direction (forward when true) and one more scheduled
  // ResetStart after `delay` seconds of game time.
  void Play(bool forward);
  // Puts the property at the start of the current direction and runs. A Speed not above 0 (or
  // not finite) is refused with a warning; a missing target with an error.
  void ResetStart();

 protected:
  virtual const char* kind() const = 0;
  // Targets are references by path (templates) or set directly; one that finds nothing is unset.
  virtual bool HasTarget() = 0;
  virtual void FillTarget() = 0;
  virtual V Read() = 0;
  virtual void Write(const V& v) = 0;
  virtual bool Handles(TweenType t) const { return t == TweenType::once || t == TweenType::loop || t == TweenType::pingPang; }
  virtual bool FillsOnEnable() const { return true; }
  virtual bool CapturesOnEnable() const { return true; }
  virtual V Blend(float c) const { return beginValue + (endValue - beginValue) * c; }
  // Modes 3 and 4 (position and scale).
  virtual void StepTimed(float /*dt*/) {}
  virtual void StepList(float /*dt*/) {}
  virtual void OnOnceEnded() {}
  virtual void AfterReset() {}

  void OnEnable() override;
  void Update() override;
  void Advance(float d);
  void StepOnce(float dt);
  // The end test of once runs: the curve reached the key of the direction it runs to.
  bool ReachedEnd() const;
  // pingPangByTime: game time counts, the run turns at the ends; true when its time is up.
  bool StepPingPongForTime(float dt, float& current, float limit);
  void Turn();
  float FirstKey() const { return curve.length() ? curve.keys().front().value : 0; }
  float LastKey() const { return curve.length() ? curve.keys().back().value : 0; }
};

class UITweenAlpha final : public UITweenBase<float> {
 public:
  engine::ComponentRef<engine::CanvasGroup> CGroup;
  // beginValue is `beginAlpha`, endValue `targetAlpha`; Speed is named `speed` here.
  static void DeclareFields();

 protected:
  void AddRequiredComponents(engine::Node& node) override;
  const char* kind() const override { return "UITweenAlpha"; }
  bool HasTarget() override;
  void FillTarget() override;
  bool CapturesOnEnable() const override { return false; }
  float Read() override;
  void Write(const float& v) override;
  float Blend(float c) const override;
};

class UITweenAnchoredPosition3D final : public UITweenBase<engine::Vector3> {
 public:
  engine::ComponentRef<engine::RectTransform> TargetObj;
  static void DeclareFields();

 protected:
  const char* kind() const override { return "UITweenAnchoredPosition3D"; }
  bool HasTarget() override;
  void FillTarget() override;
  engine::Vector3 Read() override;
  void Write(const engine::Vector3& v) override;
};

class UITweenPosition final : public UITweenBase<engine::Vector3> {
 public:
  engine::ComponentRef<engine::Transform> TargetObj;
  bool needBack = false;
  engine::Vector3 BackPosition;
  float pingPangTime = 0;
  float pingPangCurrentTime = 0;
  static void DeclareFields();

 protected:
  const char* kind() const override { return "UITweenPosition"; }
  bool HasTarget() override;
  void FillTarget() override;
  engine::Vector3 Read() override;
  void Write(const engine::Vector3& v) override;
  bool Handles(TweenType t) const override { return t != TweenType::onceForList; }
  void StepTimed(float dt) override;
  void OnOnceEnded() override;
};

class UITweenRotation final : public UITweenBase<engine::Vector3> {
 public:
  engine::ComponentRef<engine::Transform> TargetObj;
  // The end value's z := −|z| when true, +|z| otherwise; then ResetStart after the delay.
  void ChangeRotationDirection(bool negative);
  static void DeclareFields();

 protected:
  const char* kind() const override { return "UITweenRotation"; }
  bool HasTarget() override;
  void FillTarget() override;
  engine::Vector3 Read() override;
  void Write(const engine::Vector3& v) override;
};

class UITweenScale final : public UITweenBase<engine::Vector3> {
 public:
  engine::ComponentRef<engine::Transform> TargetObj;
  engine::ComponentRefList<engine::Transform> TargetList;
  engine::Vector3 pingPangTimeStartScale;
  float pingPangTime = 0;
  float pingPangCurrentTime = 0;
  bool pingPangAutoDisable = false;
  static void DeclareFields();

 protected:
  const char* kind() const override { return "UITweenScale"; }
  bool HasTarget() override;
  void FillTarget() override;
  engine::Vector3 Read() override;
  void Write(const engine::Vector3& v) override;
  bool Handles(TweenType) const override { return true; }
  bool FillsOnEnable() const override { return false; }
  engine::Vector3 Blend(float c) const override;
  void Start() override;
  void StepTimed(float dt) override;
  void StepList(float dt) override;
  void AfterReset() override;
};

class UITweenSize final : public UITweenBase<engine::Vector2> {
 public:
  engine::ComponentRef<engine::RectTransform> TargetObj;
  static void DeclareFields();

 protected:
  const char* kind() const override { return "UITweenSize"; }
  bool HasTarget() override;
  void FillTarget() override;
  engine::Vector2 Read() override;
  void Write(const engine::Vector2& v) override;
};

// Declares the six for node templates (once per process is enough; again is harmless).
void DeclareUITweenFields();

}  // namespace Ombrel
