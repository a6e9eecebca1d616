/*
 * Maps a pointer position along a track to a value between two limits, and maps the value back to
 * the anchors of the fill and handle. Changes of value or limits end in Set, which clamps, stores,
 * redraws and then notifies, so a listener already sees the new value and visuals.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float InverseLerpOrZero(float a, float b, float v) {
  // The finite test also catches limits so far apart that their difference overflows. Limits in
  // falling order work: a = 10, b = 0, v = 7.5 gives -2.5 / -10 = 0.25.
  if (a == b || !std::isfinite(b - a)) return 0;
  return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  // Setting the same value again pulls it inside the new limits; listeners hear of it only if it
  // moved.
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

float Slider::Clamp(float v) const {
  // std::clamp needs its bounds in order, and the limits may be set either way round.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::isnan(v) ? lo : std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

float Slider::value() const { return whole_ ? std::round(value_) : value_; }

float Slider::normalizedValue() const { return InverseLerpOrZero(min_, max_, value()); }

void Slider::SetNormalizedValue(float v) {
  const float t = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
  // With limits 10 and 20, 0.25 gives 12.5, which whole numbers turn into 13.
  SetValue(min_ + (max_ - min_) * t);
}

void Slider::Set(float v, bool notify) {
  const float clamped = Clamp(v);
  const bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get(*this)) {
    Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // Only the edge that follows the value moves; the opposite anchor stays as it was set. At t =
    // 0.3 a reversed fill starts at 0.7.
    if (reversed()) (&lo.x)[a] = 1 - t;
    else (&hi.x)[a] = t;
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.Get(*this)) {
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    (&lo.x)[a] = (&hi.x)[a] = reversed() ? 1 - t : t;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

void Slider::DragTo(const PointerData& p) {
  RectTransform* handle = handleRect.Get(*this);
  RectTransform* track = handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
  // A slider without a usable handle track measures the pointer in the fill's parent instead.
  if (!track) track = fillRect.Get(*this) ? dynamic_cast<RectTransform*>(fillRect.Get(*this)->parent()) : nullptr;
  if (!track) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPoint(*track, p.position, p.pressCamera.get(), local)) return;
  const Rect r = track->rect();
  const int a = axis();
  const float size = (&r.width)[a];
  if (size <= 0) return;
  float t = ((&local.x)[a] - (&r.x)[a]) / size;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

// Fits the stored value to the present limits and redraws, without telling listeners.
void Slider::OnEnable() { Set(value_, false); }

EventMask Slider::HandledEvents() const {
  return Selectable::HandledEvents() | EventBits(EventKind::PotentialDrag, EventKind::Drag);
}

void Slider::OnEvent(EventKind kind, EventData& data) {
  auto* p = dynamic_cast<PointerData*>(&data);
  const bool left = p && p->button == PointerButton::Left;
  switch (kind) {
    case EventKind::PotentialDrag:
      if (p) p->useDragThreshold = false;
      return;
    case EventKind::Drag:
      if (left && Usable()) DragTo(*p);
      return;
    case EventKind::PointerDown:
      // The base goes first, so the control is selected and marked as pressed before any value
      // change is reported.
      Selectable::OnEvent(kind, data);
      if (left && Usable()) DragTo(*p);
      return;
    default: Selectable::OnEvent(kind, data);
  }
}

}  // namespace engine
