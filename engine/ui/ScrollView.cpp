/*
 * Scrolls a content rect inside a view rect by changing the content's anchored position. Pointer
 * events and scrollbars move it directly, while LateUpdate adds the spring back to the edge and
 * the glide after a drag, then updates the scrollbars and listeners if anything changed. The
 * decisions rest on two boxes in the view's local space, viewBounds_ and contentBounds_, so
 * UpdateBounds has to run before they are read and again after the content moves.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/SceneEpochs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {

// Axis 0 is x and any other index is y, which lets the code below treat both axes in one loop.
float& At(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float At(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float Min(const Rect& r, int a) { return a == 0 ? r.xMin() : r.yMin(); }
float Size(const Rect& r, int a) { return a == 0 ? r.width : r.height; }

// Critically damped approach of `target` (no speed limit), carrying `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Snaps when the step passed the target, so the approach never swings to the other side, and
  // drops the speed that carried it there.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

}  // namespace

// Turns an overshoot `o` into a smaller shown one that keeps its sign and stays below the view
// size `v`. With o = 100 and v = 200: 1 - 1 / (0.275 + 1) is about 0.216, giving about 43.
float ScrollView::RubberDelta(float o, float v) {
  if (v <= 0) return 0;
  return (1 - 1 / (std::fabs(o) * 0.55f / v + 1)) * v * (o < 0 ? -1.0f : 1.0f);
}

// Without a viewport, the view is this component's own rect; the result is null if that transform
// is no RectTransform.
RectTransform* ScrollView::viewRect() {
  if (RectTransform* v = viewport.Get(*this)) return v;
  return KindCast<RectTransform>(transform());
}

void ScrollView::UpdateBounds() {
  TakeBounds();
  FitContentToView();
}

void ScrollView::TakeBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get(*this);
  viewBounds_ = view ? view->rect() : Rect{};
  if (!c || !view) {
    contentBounds_ = {};
    return;
  }
  // The three epochs stand for poses, rects and components. While they and both pointers are
  // unchanged, the last boxes are reused, which matters because UpdateBounds runs several times a
  // frame.
  const std::uint64_t pose = Transform::poseEpoch(), rects = RectEpoch(), components = ComponentEpoch();
  TakenBounds& t = taken_;
  if (t.valid && t.view == view && t.content == c && t.pose == pose && t.rect == rects && t.components == components) {
    viewBounds_ = t.viewBounds;
    contentBounds_ = t.contentBounds;
    return;
  }
  const Rect r = c->rect();
  float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  float hi[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  // The corners go through world space into the view's space, so a scaled or rotated content is
  // measured by the upright box around it.
  Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
  c->TransformPoints(corners);
  view->InverseTransformPoints(corners);
  for (const Vector3& p : corners) {
    lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
    hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
  }
  contentBounds_ = Rect::MinMax(lo[0], lo[1], hi[0], hi[1]);
  // Stored before FitContentToView widens the content box, so a cache hit returns the raw box and
  // fitting starts afresh.
  t = {view, c, pose, rects, components, viewBounds_, contentBounds_, true};
}

void ScrollView::FitContentToView() {
  RectTransform* c = content.Get(*this);
  if (!c || !viewRect()) return;
  Vector2 size = contentBounds_.size();
  Vector2 center = contentBounds_.center();
  // A content smaller than the view counts as the view's size, kept at its pivot's side.
  const Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    const float excess = Size(viewBounds_, a) - At(size, a);
    if (excess > 0) {
      // Example: view height 300, content height 100, pivot y 1. The excess is 200, the centre
      // drops by 100 and the height becomes 300, so the top edge stays where it was.
      At(center, a) -= excess * (At(pivot, a) - 0.5f);
      At(size, a) = Size(viewBounds_, a);
    }
  }
  contentBounds_ = Rect(center.x - size.x / 2, center.y - size.y / 2, size.x, size.y);
}

// Moves the content without it counting as motion: shifting contentStart_ lets a running drag
// continue from the new place, and shifting prevPosition_ keeps the jump out of the velocity
// LateUpdate measures.
void ScrollView::ShiftContent(Vector2 delta) {
  RectTransform* c = content.Get(*this);
  if (!c) return;
  c->SetAnchoredPosition(c->anchoredPosition() + delta);
  prevPosition_ += delta;
  contentStart_ += delta;
}

void ScrollView::RecordPrevious() {
  RectTransform* c = content.Get(*this);
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  prevPosition_ = c ? c->anchoredPosition() : Vector2{};
  hasPrevious_ = true;
}

// Returns the correction that brings the content, once moved by `delta`, back to covering the
// view; zero if it already does. Example: view y 0 to 100, content -120 to 80 gives +20, closing
// the gap at the top. The 0.001 margin keeps rounding from counting as a gap. Since fitted content
// is at least as large as the view, one side at most needs correcting on each axis.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  if (horizontal) {
    const float lo = contentBounds_.xMin() + delta.x, hi = contentBounds_.xMax() + delta.x;
    if (lo > viewBounds_.xMin() + 0.001f) offset.x = viewBounds_.xMin() - lo;
    else if (hi < viewBounds_.xMax() - 0.001f) offset.x = viewBounds_.xMax() - hi;
  }
  if (vertical) {
    const float lo = contentBounds_.yMin() + delta.y, hi = contentBounds_.yMax() + delta.y;
    if (hi < viewBounds_.yMax() - 0.001f) offset.y = viewBounds_.yMax() - hi;
    else if (lo > viewBounds_.yMin() + 0.001f) offset.y = viewBounds_.yMin() - lo;
  }
  return offset;
}

// An axis that is switched off keeps its present coordinate, whatever the caller computed. The
// bounds are refreshed after a move, so later reads see the new place.
void ScrollView::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.Get(*this);
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (std::fabs(position.x - now.x) > 1e-5f || std::fabs(position.y - now.y) > 1e-5f) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

bool ScrollView::ScreenToView(const PointerData& p, Vector2& local) {
  RectTransform* view = viewRect();
  return view && RectTransform::ScreenPointToLocalPoint(*view, p.position, p.pressCamera.get(), local);
}

// Stops a running glide before any drag has begun.
void ScrollView::OnPotentialDrag(PointerData& p) {
  if (p.button == PointerButton::Left) velocity = {};
}

void ScrollView::OnBeginDrag(PointerData& p) {
  if (p.button != PointerButton::Left || !isActiveAndEnabled() || !content.Get(*this)) return;
  UpdateBounds();
  // Both starting points must be recorded before dragging_ is set, as OnDrag measures from them.
  if (!ScreenToView(p, pointerStart_)) return;
  contentStart_ = content.Get(*this)->anchoredPosition();
  dragging_ = true;
}

void ScrollView::OnDrag(PointerData& p) {
  RectTransform* c = content.Get(*this);
  if (!dragging_ || p.button != PointerButton::Left || !isActiveAndEnabled() || !c) return;
  Vector2 local;
  if (!ScreenToView(p, local)) return;
  UpdateBounds();
  // Computed from the start of the drag, not from the last event, so neither rounding nor the
  // rubber resistance builds up over many events.
  Vector2 position = contentStart_ + (local - pointerStart_);
  const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
  // This puts the content exactly at the edge; the elastic case then lets it back out by the
  // damped amount. The offset points inward, hence the subtraction.
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int a = 0; a < 2; ++a)
      if (At(offset, a) != 0) At(position, a) -= RubberDelta(At(offset, a), Size(viewBounds_, a)) * rubberScale;
  }
  SetContentAnchoredPosition(position);
}

// The velocity is left alone, so LateUpdate can carry on the motion as a glide.
void ScrollView::OnEndDrag(PointerData& p) {
  if (p.button == PointerButton::Left) dragging_ = false;
}

void ScrollView::OnScroll(PointerData& p) {
  RectTransform* c = content.Get(*this);
  if (!isActiveAndEnabled() || !c) return;
  UpdateBounds();
  Vector2 delta = p.scrollDelta;
  // A positive scrollDelta.y lowers the content.
  delta.y = -delta.y;
  // With a single scrolling axis, the stronger wheel direction drives it, so a sideways wheel also
  // scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is corrected here; an Elastic view may overshoot and is pulled back by
  // LateUpdate.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollView::LateUpdate() {
  RectTransform* c = content.Get(*this);
  if (!c) return;
  // Unscaled time keeps springs and glides running whatever the game's time scale.
  const float dt = Time::unscaledDeltaTime();
  UpdateBounds();
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vector2{} || velocity != Vector2{})) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      float& v = At(velocity, a);
      if (movementType == MovementType::Elastic && At(offset, a) != 0) {
        At(position, a) = SmoothDamp(At(position, a), At(position, a) + At(offset, a), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // The rate is the share of speed left after one second, independent of frame rate: with
        // 0.25, half a second leaves 0.5 of it. Decay alone never reaches zero, so speeds below 1
        // are cut off.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(position, a) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    const Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends the measured speed in gradually to smooth out jitter: a 0.02 s frame counts for 0.2,
    // and frames of 0.1 s or longer replace the old velocity outright.
    const float t = std::clamp(dt * 10, 0.0f, 1.0f);
    velocity = velocity + (now - velocity) * t;
  }
  if (!hasPrevious_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      c->anchoredPosition() != prevPosition_) {
    UpdateScrollbars(offset);
    onValueChanged.Invoke(normalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->anchoredPosition();
    hasPrevious_ = true;
  }
}

float ScrollView::NormalizedOn(int a) {
  UpdateBounds();
  const float content = Size(contentBounds_, a), view = Size(viewBounds_, a);
  // Equal ends: no room to scroll, so 0 (or 1 once scrolled past the start), never NaN.
  if (content - view <= 0.0001f) return Min(viewBounds_, a) > Min(contentBounds_, a) + 0.001f ? 1.0f : 0.0f;
  // 0 means the left or bottom edges meet, 1 the right or top ones. Example: view from 0, size
  // 100; content from -150, size 400: 150 / 300 = 0.5.
  return (Min(viewBounds_, a) - Min(contentBounds_, a)) / (content - view);
}

float ScrollView::horizontalNormalizedPosition() { return NormalizedOn(0); }
float ScrollView::verticalNormalizedPosition() { return NormalizedOn(1); }
Vector2 ScrollView::normalizedPosition() { return {NormalizedOn(0), NormalizedOn(1)}; }

void ScrollView::SetNormalizedPosition(Vector2 v) {
  SetNormalized(0, v.x);
  SetNormalized(1, v.y);
}

// The inverse of NormalizedOn: with 300 hidden and value 0.5, the content's low edge belongs 150
// below the view's, and the anchored position moves by the difference. The value is not clamped,
// so 1.2 lands past the end. NaN is refused because it would end up in the position.
void ScrollView::SetNormalized(int a, float value) {
  RectTransform* c = content.Get(*this);
  if (!c || std::isnan(value)) return;
  UpdateBounds();
  const float hidden = Size(contentBounds_, a) - Size(viewBounds_, a);
  const float contentMin = Min(viewBounds_, a) - value * hidden;
  Vector2 position = c->anchoredPosition();
  const float target = At(position, a) + contentMin - Min(contentBounds_, a);
  if (std::fabs(At(position, a) - target) > 0.01f) {
    At(position, a) = target;
    c->SetAnchoredPosition(position);
    At(velocity, a) = 0;
    UpdateBounds();
  }
}

void ScrollView::UpdateScrollbars(Vector2 offset) {
  // While this is set, the listeners added in OnEnable ignore the bars, so the view's own update
  // is not taken for user input.
  updatingScrollbars_ = true;
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = a == 0 ? horizontalScrollbar.Get(*this) : verticalScrollbar.Get(*this);
    if (!bar) continue;
    const float content = Size(contentBounds_, a);
    // The handle shrinks while overscrolled: view 200, content 400 and offset 50 give 0.375
    // instead of 0.5.
    bar->SetSize(content > 0 ? std::clamp((Size(viewBounds_, a) - std::fabs(At(offset, a))) / content, 0.0f, 1.0f)
                             : 1.0f);
    bar->SetValueWithoutNotify(NormalizedOn(a));
  }
  updatingScrollbars_ = false;
}

void ScrollView::OnEnable() {
  // The listener holds a handle, not `this`, as the scrollbar may outlive the view.
  Handle<ScrollView> self(this);
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = a == 0 ? horizontalScrollbar.Get(*this) : verticalScrollbar.Get(*this);
    if (!bar) continue;
    // Remembered so that OnDisable unsubscribes from this same bar even if the reference has been
    // changed since.
    bars_[a] = bar;
    listeners_[a] = bar->onValueChanged.AddListener([self, a](float v) {
      ScrollView* s = self.get();
      if (s && !s->updatingScrollbars_) s->SetNormalized(a, v);
    });
  }
}

void ScrollView::OnDisable() {
  for (int a = 0; a < 2; ++a)
    if (Scrollbar* bar = bars_[a].get()) bar->onValueChanged.RemoveListener(listeners_[a]);
  // Otherwise a view enabled again would resume an old drag or glide.
  dragging_ = false;
  velocity = {};
}

// Keep this mask in step with the switch in OnEvent.
EventMask ScrollView::HandledEvents() const {
  return EventBits(EventKind::PotentialDrag, EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag,
                   EventKind::Scroll);
}

void ScrollView::OnEvent(EventKind kind, EventData& data) {
  auto* p = dynamic_cast<PointerData*>(&data);
  if (!p) return;
  switch (kind) {
    case EventKind::PotentialDrag: OnPotentialDrag(*p); break;
    case EventKind::BeginDrag: OnBeginDrag(*p); break;
    case EventKind::Drag: OnDrag(*p); break;
    case EventKind::EndDrag: OnEndDrag(*p); break;
    case EventKind::Scroll: OnScroll(*p); break;
    default: break;
  }
}

}  // namespace engine
