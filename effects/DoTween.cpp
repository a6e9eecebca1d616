/*
 * Builds tweens from script arguments and steers them afterwards through handles. A factory checks
 * its node, converts screen points or 0 to 255 colours, and passes the new tweener to Wrap, which
 * stores it in tweener_; Sequence fills sequence_ instead. Chained operations look the tween up
 * again on each call, skip the work when it is gone or of the wrong kind, and return the same
 * object so that the script's chain goes on. Bad arguments such as a nil node throw, whereas a
 * missing graphic or material yields a tween that only lets time pass.
 */
#include "effects/DoTween.h"

#include <stdexcept>
#include <string>

#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Renderer.h"
#include "script_runtime/Bindings.h"

namespace hostcore {
namespace {

namespace tw = engine::tween;
using engine::Color;
using engine::Node;
using engine::Vector3;

constexpr float kExtra = DoTween::kExtraSeconds;

// Puts the operation's name in the error, as in "DoTween.MoveTo: node is nil", so a script author
// can tell which call failed. Callers that touch the node themselves must run this first.
engine::Transform* NeedNode(Node* node, const char* op) {
  if (!node) throw std::invalid_argument(std::string("DoTween.") + op + ": node is nil");
  return node->transform();
}

// The pointer form of dynamic_cast gives null both for a null input and for an object of another
// type, so one check covers both cases.
engine::Camera* NeedCamera(engine::Object* camera, const char* op) {
  auto* cam = dynamic_cast<engine::Camera*>(camera);
  if (!cam) throw std::invalid_argument(std::string("DoTween.") + op + ": camera is nil or not a camera");
  return cam;
}

// Scales without clamping: 255 becomes 1, 128 about 0.502, and 510 becomes 2.
Color Over255(Color c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Every active graphic on the node and below it, the node's own included.
std::vector<engine::Graphic*> GraphicsBelow(Node* node) {
  std::vector<engine::Graphic*> out;
  // The node's active state is not enough, since a graphic can be switched off by itself; the
  // second test leaves those out.
  for (engine::Graphic* g : node->GetComponentsInChildren<engine::Graphic>(false))
    if (g->isActiveAndEnabled()) out.push_back(g);
  return out;
}

}  // namespace

// Common end of the factories that make a single tween. `t` must not be null, as it is used before
// it is stored. The ease is set before the script gets the object, so a later Ease() in the chain
// overrides it.
DoTween::Ptr DoTween::Wrap(tw::Tweener* t) {
  auto p = std::make_shared<DoTween>();
  t->SetEase(static_cast<int>(tw::Ease::kLinear));
  p->tweener_ = t;
  return p;
}

// The handles are read anew on each call, so callers must test the result and must not keep it
// across frames.
tw::Tween* DoTween::current() const {
  if (tw::Tweener* t = tweener_.get()) return t;
  return sequence_.get();
}

void DoTween::Init() {
  // Taken by reference on purpose: changes to a copy would not reach the library.
  tw::TweenDefaults& d = tw::Tweens::defaults();
  d.independent = true;
  d.updateKind = tw::UpdateKind::kLate;
}

// Bypasses Wrap, so no ease is set and tweener_ stays empty. That empty handle is what makes
// From() do nothing here and sends Loop() to its sequence branch.
DoTween::Ptr DoTween::Sequence() {
  auto p = std::make_shared<DoTween>();
  p->sequence_ = tw::Tweens::NewSequence();
  return p;
}

// Tweens an int from 0 to 0 into a setter that ignores it, so nothing but time passes. The fade
// and colour factories return it when there is nothing to animate, which keeps sequence timing and
// callbacks working.
DoTween::Ptr DoTween::NoneTo(Node* /*node*/, float duration) {
  return Wrap(tw::To([] { return 0; }, [](int) {}, 0, duration + kExtra));
}

DoTween::Ptr DoTween::To(Node* /*node*/, int start, int end, float duration, Fn setter) {
  // Only changes are reported: the start value never, equal neighbours once.
  auto last = std::make_shared<int>(start);
  // The last value sits behind a shared_ptr because callables may be copied; all copies of the
  // setter then compare against the same value.
  return Wrap(tw::To([start] { return start; },
                     [last, setter](int v) {
                       // With start 0 and end 3, frames giving 0, 0, 1, 1, 3 call the script with
                       // 1 and 3. If a loop then jumps back, 0 differs from 3 and is passed on.
                       if (v == *last) return;
                       *last = v;
                       // A nil setter is allowed; the tween then runs without reporting.
                       if (setter) setter.Call(v);
                     },
                     end, duration + kExtra));
}

DoTween::Ptr DoTween::MoveTo(Node* node, Vector3 screen, float duration, engine::Object* camera) {
  engine::Transform* t = NeedNode(node, "MoveTo");
  // Converted once, when the tween is made: moving the camera afterwards does not change the
  // target. The point's z goes into the conversion too.
  const Vector3 world = NeedCamera(camera, "MoveTo")->ScreenToWorldPoint(screen);
  return Wrap(tw::Move(t, world, duration + kExtra, false));
}

DoTween::Ptr DoTween::MoveBy(Node* node, Vector3 screen, float duration, engine::Object* camera) {
  engine::Transform* t = NeedNode(node, "MoveBy");
  engine::Camera* cam = NeedCamera(camera, "MoveBy");
  // A distance, not a place, is wanted, so the converted screen origin is subtracted and the
  // camera's own position cancels out. If the origin maps to (-5, -3, 0) and the point to (-4, -3,
  // 0), the node moves by (1, 0, 0).
  const Vector3 by = cam->ScreenToWorldPoint(screen) - cam->ScreenToWorldPoint(Vector3::zero());
  return Wrap(tw::BlendableMoveBy(t, by, duration + kExtra, false));
}

// The position is used as given, in the parent's space, so unlike MoveTo this needs no camera.
DoTween::Ptr DoTween::LocalMoveTo(Node* node, Vector3 pos, float duration) {
  return Wrap(tw::LocalMove(NeedNode(node, "LocalMoveTo"), pos, duration + kExtra, false));
}

DoTween::Ptr DoTween::LocalMoveBy(Node* node, Vector3 by, float duration) {
  return Wrap(tw::BlendableLocalMoveBy(NeedNode(node, "LocalMoveBy"), by, duration + kExtra, false));
}

DoTween::Ptr DoTween::RotateTo(Node* node, Vector3 angles, float duration) {
  return Wrap(tw::Rotate(NeedNode(node, "RotateTo"), angles, duration + kExtra, tw::RotateMode::kBeyond360));
}

DoTween::Ptr DoTween::RotateBy(Node* node, Vector3 angles, float duration) {
  return Wrap(tw::BlendableRotateBy(NeedNode(node, "RotateBy"), angles, duration + kExtra, tw::RotateMode::kBeyond360));
}

// Uses kShortest where RotateTo and RotateBy use kBeyond360, so swapping one call for another can
// change how the node turns for the same angles.
DoTween::Ptr DoTween::LocalRotateTo(Node* node, Vector3 angles, float duration) {
  return Wrap(tw::LocalRotate(NeedNode(node, "LocalRotateTo"), angles, duration + kExtra, tw::RotateMode::kShortest));
}

DoTween::Ptr DoTween::ScaleTo(Node* node, Vector3 scale, float duration) {
  return Wrap(tw::Scale(NeedNode(node, "ScaleTo"), scale, duration + kExtra));
}

DoTween::Ptr DoTween::ScaleBy(Node* node, Vector3 by, float duration) {
  return Wrap(tw::BlendableScaleBy(NeedNode(node, "ScaleBy"), by, duration + kExtra));
}

DoTween::Ptr DoTween::FadeTo(Node* node, int opacity, float duration) {
  // Called only for its check; the result is not needed, but GetComponent below would dereference
  // a null node.
  NeedNode(node, "FadeTo");
  auto* g = node->GetComponent<engine::Graphic>();
  // No graphic is not an error: the caller still gets a tween of the same length to chain on.
  if (!g) return NoneTo(node, duration);
  return Wrap(tw::Fade(g, static_cast<float>(opacity) / 255.0f, duration + kExtra));
}

// Works even when the node has no graphic of its own, because FadeTo then returns the NoneTo
// tween, whose start still triggers the fades below it.
DoTween::Ptr DoTween::FadeToAll(Node* node, int opacity, float duration) {
  Ptr p = FadeTo(node, opacity, duration);
  // The lambda may run long after this call, for instance after a Delay(), and the node may be
  // destroyed by then. The handle yields null in that case, where a raw pointer would dangle.
  engine::Handle<Node> h(node);
  const float alpha = static_cast<float>(opacity) / 255.0f;
  // The subtree's own cross-fades run on scaled time, whatever the tween runs on.
  p->current()->OnStart([h, alpha, duration] {
    if (Node* n = h.get())
      for (engine::Graphic* g : GraphicsBelow(n)) g->CrossFadeAlpha(alpha, duration, false);
  });
  return p;
}

DoTween::Ptr DoTween::ColorTo(Node* node, Color color255, float duration) {
  NeedNode(node, "ColorTo");
  auto* g = node->GetComponent<engine::Graphic>();
  if (!g) return NoneTo(node, duration);
  return Wrap(tw::ColorTo(g, Over255(color255), duration + kExtra));
}

// Follows the pattern of FadeToAll: ColorTo checks the node and drives its own graphic, and the
// start callback spreads the colour over the subtree.
DoTween::Ptr DoTween::ColorToAll(Node* node, Color color255, float duration) {
  Ptr p = ColorTo(node, color255, duration);
  engine::Handle<Node> h(node);
  // CrossFadeColor gets the same 0 to 1 scale that ColorTo uses, so the conversion is done once
  // here and captured.
  const Color c = Over255(color255);
  p->current()->OnStart([h, c, duration] {
    if (Node* n = h.get())
      for (engine::Graphic* g : GraphicsBelow(n)) g->CrossFadeColor(c, duration, false, true, true);
  });
  return p;
}

// A missing renderer throws, but a renderer without a material falls back to NoneTo. The colour is
// written to the material property "_TintColor".
DoTween::Ptr DoTween::FadeParticleColor(Node* node, Color color255, float duration) {
  NeedNode(node, "FadeParticleColor");
  auto* r = node->GetComponent<engine::Renderer>();
  if (!r) throw std::invalid_argument("DoTween.FadeParticleColor: the node has no renderer");
  // The renderer's own material: made once on first use and kept, never a copy per call.
  engine::Material* m = r->material();
  if (!m) return NoneTo(node, duration);
  return Wrap(tw::MaterialColor(m, Over255(color255), duration + kExtra, "_TintColor"));
}

DoTween::Ptr DoTween::ShakePosition(Node* node, float duration, float strength, int vibrato, float randomness,
                                    bool snapping) {
  return Wrap(tw::ShakePosition(NeedNode(node, "ShakePosition"), duration, strength, vibrato, randomness, snapping));
}

DoTween::Ptr DoTween::ShakePosition(Node* node, float duration, Vector3 strength, int vibrato, float randomness,
                                    bool snapping) {
  return Wrap(tw::ShakePosition(NeedNode(node, "ShakePosition"), duration, strength, vibrato, randomness, snapping));
}

// The single strength is spread over the three axes, so 2 becomes {2, 2, 2}. ShakeRotation does
// the same.
DoTween::Ptr DoTween::ShakeScale(Node* node, float duration, float strength, int vibrato, float randomness) {
  return Wrap(tw::ShakeScale(NeedNode(node, "ShakeScale"), duration, Vector3{strength, strength, strength}, vibrato,
                             randomness));
}

DoTween::Ptr DoTween::ShakeRotation(Node* node, float duration, float strength, int vibrato, float randomness) {
  return Wrap(tw::ShakeRotation(NeedNode(node, "ShakeRotation"), duration, Vector3{strength, strength, strength},
                                vibrato, randomness));
}

// ---- chained ----

DoTween::Ptr DoTween::Append(const Ptr& other) {
  // A nil argument throws, but a tween that has already been removed, or a receiver that is not a
  // sequence, is skipped without a message.
  if (!other) throw std::invalid_argument("DoTween.Append: the other tween is nil");
  if (tw::Sequence* s = sequence_.get())
    if (tw::Tween* t = other->current()) s->Append(t);
  return Self();
}

DoTween::Ptr DoTween::InsertTime(float seconds, const Ptr& other) {
  // The message says Insert because Insert() forwards here with 0 seconds; both script calls
  // report under that name.
  if (!other) throw std::invalid_argument("DoTween.Insert: the other tween is nil");
  if (tw::Sequence* s = sequence_.get())
    if (tw::Tween* t = other->current()) s->Insert(seconds, t);
  return Self();
}

DoTween::Ptr DoTween::AppendInterval(float seconds) {
  if (tw::Sequence* s = sequence_.get()) s->AppendInterval(seconds);
  return Self();
}

DoTween::Ptr DoTween::Ease(unsigned code) {
  // Codes up to 1000 go to the library as they are and 1001 or more become linear. The comparison
  // is made while the code is unsigned, so a huge value cannot turn negative in the cast.
  if (tw::Tween* t = current()) t->SetEase(code > 1000 ? static_cast<int>(tw::Ease::kLinear) : static_cast<int>(code));
  return Self();
}

DoTween::Ptr DoTween::Delay(float seconds) {
  if (tw::Tween* t = current()) t->SetDelay(seconds);
  return Self();
}

DoTween::Ptr DoTween::From() {
  // Applies to single tweens only; on a sequence the call changes nothing.
  if (tw::Tweener* t = tweener_.get()) t->From();
  return Self();
}

DoTween::Ptr DoTween::Loop(int loops, unsigned type) {
  // Types 0 to 2 pass through and larger ones become 0, so 3 acts like 0, which is also what
  // Loop() with one argument sends.
  if (tw::Tweener* t = tweener_.get()) t->SetLoops(loops, static_cast<tw::LoopType>(type > 2 ? 0 : type));
  else if (tw::Sequence* s = sequence_.get()) s->SetLoops(loops);  // a sequence keeps its loop type
  return Self();
}

DoTween::Ptr DoTween::SetAutoKill(bool on) {
  if (tw::Tween* t = current()) t->SetAutoKill(on);
  return Self();
}

DoTween::Ptr DoTween::Play() {
  if (tw::Tween* t = current()) t->Play();
  return Self();
}

DoTween::Ptr DoTween::Pause() {
  if (tw::Tween* t = current()) t->Pause();
  return Self();
}

DoTween::Ptr DoTween::Restart() {
  if (tw::Tween* t = current()) t->Restart();
  return Self();
}

DoTween::Ptr DoTween::Rewind() {
  if (tw::Tween* t = current()) t->Rewind();
  return Self();
}

DoTween::Ptr DoTween::Complete() {
  if (tw::Tween* t = current()) t->Complete();
  return Self();
}

DoTween::Ptr DoTween::Kill(bool complete) {
  if (tw::Tween* t = current()) t->Kill(complete);
  return Self();
}

DoTween::Ptr DoTween::Goto(float seconds, bool andPlay) {
  if (tw::Tween* t = current()) t->Goto(seconds, andPlay);
  return Self();
}

// Also false once the library has removed the tween, even if it had finished. To learn of the end
// reliably, use OnComplete rather than polling this.
bool DoTween::IsComplete() const {
  const tw::Tween* t = current();
  return t && t->IsComplete();
}

bool DoTween::IsPlaying() const {
  const tw::Tween* t = current();
  return t && t->IsPlaying();
}

// Turns a script function into a library callback; nil becomes an empty callback. Self() needs
// this object to be owned by a shared_ptr, as the factories ensure. The captured pointer makes no
// ownership cycle, because this object refers back to its tween only through a handle.
tw::Tween::Callback DoTween::Call(Fn fn) {
  if (!fn) return nullptr;
  return [fn = std::move(fn), self = Self()] { fn.Call(self); };
}

// The other On methods share this form. The function is moved into a callback only if the tween
// still exists; otherwise it is dropped when the call returns.
DoTween::Ptr DoTween::OnUpdate(Fn fn) {
  if (tw::Tween* t = current()) t->OnUpdate(Call(std::move(fn)));
  return Self();
}
DoTween::Ptr DoTween::OnComplete(Fn fn) {
  if (tw::Tween* t = current()) t->OnComplete(Call(std::move(fn)));
  return Self();
}
DoTween::Ptr DoTween::OnStepComplete(Fn fn) {
  if (tw::Tween* t = current()) t->OnStepComplete(Call(std::move(fn)));
  return Self();
}
DoTween::Ptr DoTween::OnStart(Fn fn) {
  if (tw::Tween* t = current()) t->OnStart(Call(std::move(fn)));
  return Self();
}
DoTween::Ptr DoTween::OnKill(Fn fn) {
  if (tw::Tween* t = current()) t->OnKill(Call(std::move(fn)));
  return Self();
}
DoTween::Ptr DoTween::OnPause(Fn fn) {
  if (tw::Tween* t = current()) t->OnPause(Call(std::move(fn)));
  return Self();
}
DoTween::Ptr DoTween::OnPlay(Fn fn) {
  if (tw::Tween* t = current()) t->OnPlay(Call(std::move(fn)));
  return Self();
}
DoTween::Ptr DoTween::OnRewind(Fn fn) {
  if (tw::Tween* t = current()) t->OnRewind(Call(std::move(fn)));
  return Self();
}

}  // namespace hostcore
