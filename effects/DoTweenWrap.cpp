// Tebrix_DoTween (scripts see DoTween): factories with a dot, chained operations with a colon.
// No New; Loop by argument count, ShakePosition by the strength's type (number or vector).

#include "effects/DoTween.h"
#include "engine/Node.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {
namespace {

using D = DoTween;
using P = DoTween::Ptr;
using engine::Color;
using engine::Node;
using engine::Vector3;

// ShakePosition is overloaded, so &D::ShakePosition alone does not tell the binder's template
// which version is meant. This function and ShakeVector each pin one version down by the type of
// strength.
P ShakeNumber(Node* n, float d, float strength, int vibrato, float randomness, bool snapping) {
  return D::ShakePosition(n, d, strength, vibrato, randomness, snapping);
}
P ShakeVector(Node* n, float d, Vector3 strength, int vibrato, float randomness, bool snapping) {
  return D::ShakePosition(n, d, strength, vibrato, randomness, snapping);
}
// Loop is overloaded as well. These two are free functions that take the object as their first
// parameter, which lets them be bound as methods. Loop1 leaves the loop type to the header's
// default of 0.
P Loop1(D* t, int loops) { return t->Loop(loops); }
// The type is passed on unchecked, since DoTween::Loop already replaces values above 2.
P Loop2(D* t, int loops, unsigned type) { return t->Loop(loops, type); }

}  // namespace

// Scripts get their objects from the static factories, which return shared pointers. The chained
// methods depend on that, because they return themselves through shared_from_this. The accessors
// current, tweener and sequence are not bound, so raw library pointers stay on the C++ side.
void Tebrix_Tebrix_DoTweenWrap::Register(script::Binder& b) {
  // ShakePosition and Loop are each registered twice under one name. A new C++ overload needs its
  // own small function above and another entry here.
  b.BeginClass<DoTween>("Tebrix_DoTween")
      .Static("Init", &D::Init)
      .Static("Sequence", &D::Sequence)
      .Static("NoneTo", &D::NoneTo)
      .Static("To", &D::To)
      .Static("MoveTo", &D::MoveTo)
      .Static("MoveBy", &D::MoveBy)
      .Static("LocalMoveTo", &D::LocalMoveTo)
      .Static("LocalMoveBy", &D::LocalMoveBy)
      .Static("RotateTo", &D::RotateTo)
      .Static("RotateBy", &D::RotateBy)
      .Static("LocalRotateTo", &D::LocalRotateTo)
      .Static("ScaleTo", &D::ScaleTo)
      .Static("ScaleBy", &D::ScaleBy)
      .Static("FadeTo", &D::FadeTo)
      .Static("FadeToAll", &D::FadeToAll)
      .Static("ColorTo", &D::ColorTo)
      .Static("ColorToAll", &D::ColorToAll)
      .Static("FadeParticleColor", &D::FadeParticleColor)
      .Static("ShakePosition", &ShakeNumber)
      .Static("ShakePosition", &ShakeVector)
      .Static("ShakeScale", &D::ShakeScale)
      .Static("ShakeRotation", &D::ShakeRotation)
      .Method("Append", &D::Append)
      .Method("Insert", &D::Insert)
      .Method("InsertTime", &D::InsertTime)
      .Method("AppendInterval", &D::AppendInterval)
      .Method("Ease", &D::Ease)
      .Method("Delay", &D::Delay)
      .Method("From", &D::From)
      .Method("Loop", &Loop1)
      .Method("Loop", &Loop2)
      .Method("SetAutoKill", &D::SetAutoKill)
      .Method("Play", &D::Play)
      .Method("Pause", &D::Pause)
      .Method("Restart", &D::Restart)
      .Method("Rewind", &D::Rewind)
      .Method("Complete", &D::Complete)
      .Method("Kill", &D::Kill)
      .Method("Goto", &D::Goto)
      .Method("IsComplete", &D::IsComplete)
      .Method("IsPlaying", &D::IsPlaying)
      .Method("OnUpdate", &D::OnUpdate)
      .Method("OnComplete", &D::OnComplete)
      .Method("OnStepComplete", &D::OnStepComplete)
      .Method("OnStart", &D::OnStart)
      .Method("OnKill", &D::OnKill)
      .Method("OnPause", &D::OnPause)
      .Method("OnPlay", &D::OnPlay)
      .Method("OnRewind", &D::OnRewind);
}

}  // namespace hostcore
