#pragma once
// DoTween: the scripts' fluent handle on the tweening library, one object per tween or
// sequence. The library owns the tween; this object holds it by handle and may outlive it
// (operations on a killed tween do nothing). Every factory duration but the shakes' gets
// kExtraSeconds, so a zero duration still runs one pass; single tweens start with the linear
// ease (sequences keep the library's default); colours and opacities come in 0 to 255.
// Callbacks reach the script with this object as their only argument; each holds its script
// function and the object for as long as the tween holds the callback. Main thread only.

#include <memory>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tweener.h"
#include "script_runtime/LuaFunction.h"

namespace engine {
class Node;
}

namespace hostcore {

class DoTween : public std::enable_shared_from_this<DoTween> {
 public:
  using Ptr = std::shared_ptr<DoTween>;
  using Fn = script::LuaFunction;
  static constexpr float kExtraSeconds = 0.00001f;

  // Library defaults for every later tween: independent of the time scale, late update.
  static void Init();
  static Ptr Sequence();
  static Ptr NoneTo(engine::Node* node, float duration);
  static Ptr To(engine::Node* node, int start, int end, float duration, Fn setter);
  // `camera`: the camera whose screen-to-world conversion places the screen point.
  static Ptr MoveTo(engine::Node* node, engine::Vector3 screen, float duration, engine::Object* camera);
  static Ptr MoveBy(engine::Node* node, engine::Vector3 screen, float duration, engine::Object* camera);
  static Ptr LocalMoveTo(engine::Node* node, engine::Vector3 pos, float duration);
  static Ptr LocalMoveBy(engine::Node* node, engine::Vector3 by, float duration);
  static Ptr RotateTo(engine::Node* node, engine::Vector3 angles, float duration);
  static Ptr RotateBy(engine::Node* node, engine::Vector3 angles, float duration);
  static Ptr LocalRotateTo(engine::Node* node, engine::Vector3 angles, float duration);
  static Ptr ScaleTo(engine::Node* node, engine::Vector3 scale, float duration);
  static Ptr ScaleBy(engine::Node* node, engine::Vector3 by, float duration);
  static Ptr FadeTo(engine::Node* node, int opacity, float duration);
  static Ptr FadeToAll(engine::Node* node, int opacity, float duration);
  static Ptr ColorTo(engine::Node* node, engine::Color color255, float duration);
  static Ptr ColorToAll(engine::Node* node, engine::Color color255, float duration);
  static Ptr FadeParticleColor(engine::Node* node, engine::Color color255, float duration);
  static Ptr ShakePosition(engine::Node* node, float duration, float strength, int vibrato, float randomness,
                           bool snapping);
  static Ptr ShakePosition(engine::Node* node, float duration, engine::Vector3 strength, int vibrato,
                           float randomness, bool snapping);
  static Ptr ShakeScale(engine::Node* node, float duration, float strength, int vibrato, float randomness);
  static Ptr ShakeRotation(engine::Node* node, float duration, float strength, int vibrato, float randomness);

  // Chained operations answer this object.
  Ptr Append(const Ptr& other);
  Ptr Insert(const Ptr& other) { return InsertTime(0, other); }
  Ptr InsertTime(float seconds, const Ptr& other);
  Ptr AppendInterval(float seconds);
  Ptr Ease(unsigned code);
  Ptr Delay(float seconds);
  Ptr From();
  Ptr Loop(int loops) { return Loop(loops, 0); }
  Ptr Loop(int loops, unsigned type);
  Ptr SetAutoKill(bool on);
  Ptr Play();
  Ptr Pause();
  Ptr Restart();
  Ptr Rewind();
  Ptr Complete();
  Ptr Kill(bool complete);
  Ptr Goto(float seconds, bool andPlay);
  bool IsComplete() const;
  bool IsPlaying() const;
  Ptr OnUpdate(Fn fn);
  Ptr OnComplete(Fn fn);
  Ptr OnStepComplete(Fn fn);
  Ptr OnStart(Fn fn);
  Ptr OnKill(Fn fn);
  Ptr OnPause(Fn fn);
  Ptr OnPlay(Fn fn);
  Ptr OnRewind(Fn fn);

  // The tween or sequence, null once the library removed it.
  engine::tween::Tween* current() const;
  engine::tween::Tweener* tweener() const { return tweener_.get(); }
  engine::tween::Sequence* sequence() const { return sequence_.get(); }

 private:
  static Ptr Wrap(engine::tween::Tweener* t);
  Ptr Self() { return shared_from_this(); }
  engine::tween::Tween::Callback Call(Fn fn);

  engine::Handle<engine::tween::Tweener> tweener_;
  engine::Handle<engine::tween::Sequence> sequence_;
};

}  // namespace hostcore
