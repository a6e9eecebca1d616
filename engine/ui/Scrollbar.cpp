/*
 * Turns pointer drags into a value from 0 to 1 and shows it by moving the handle's anchors within
 * its parent, the track. A drag first stores where the handle was grabbed; later drag events go
 * through Set, which redraws before it notifies. value_ holds the unstepped number, and steps
 * apply only when it is read.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Scrollbar::value() const {
  float v = value_;
  // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5; a single step would divide by zero.
  if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
  return v;
}

void Scrollbar::Set(float v, bool notify) {
  // Stepped values are compared, so a move within one step tells listeners nothing.
  const float before = value();
  value_ = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
  UpdateVisuals();
  if (notify && value() != before) onValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float s) {
  size_ = std::isnan(s) ? 0 : std::clamp(s, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get(*this);
  if (!handle) return;
  const int a = axis();
  // The handle travels only the share it leaves free: value 0.25 and size 0.2 give anchors 0.2 to
  // 0.4, or 0.6 to 0.8 reversed.
  const float move = value() * (1 - size_);
  Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
  if (reversed()) {
    (&lo.x)[a] = 1 - move - size_;
    (&hi.x)[a] = 1 - move;
  } else {
    (&lo.x)[a] = move;
    (&hi.x)[a] = move + size_;
  }
  handle->SetAnchorMin(lo);
  handle->SetAnchorMax(hi);
}

void Scrollbar::DragTo(const PointerData& p) {
  RectTransform* handle = handleRect.Get(*this);
  RectTransform* track = handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
  if (!track) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPoint(*track, p.position, p.pressCamera.get(), local)) return;
  const Rect r = track->rect();
  const int a = axis();
  const float room = (&r.width)[a] * (1 - size_);
  if (room <= 0) return;
  // The handle's lower edge follows the pointer, less where it was grabbed.
  const float handleLow = (&local.x)[a] - (&grabOffset_.x)[a] - (&r.x)[a] - (&r.width)[a] * size_ * 0.5f;
  // On a track from 0 to 200 with size 0.2, a pointer at 100 and no grab offset give 80 / 160 =
  // 0.5.
  const float t = std::clamp(handleLow / room, 0.0f, 1.0f);
  SetValue(reversed() ? 1 - t : t);
}

void Scrollbar::OnEnable() { UpdateVisuals(); }

EventMask Scrollbar::HandledEvents() const {
  return Selectable::HandledEvents() | EventBits(EventKind::PotentialDrag, EventKind::BeginDrag, EventKind::Drag);
}

void Scrollbar::OnEvent(EventKind kind, EventData& data) {
  auto* p = dynamic_cast<PointerData*>(&data);
  const bool left = p && p->button == PointerButton::Left;
  switch (kind) {
    case EventKind::PotentialDrag:
      if (p) p->useDragThreshold = false;
      return;
    case EventKind::BeginDrag: {
      // Stays zero when the press misses the handle, and the drag then centres the handle on the
      // pointer.
      grabOffset_ = {};
      RectTransform* handle = handleRect.Get(*this);
      Vector2 local;
      if (left && handle && RectTransform::ScreenPointToLocalPoint(*handle, p->position, p->pressCamera.get(), local) &&
          handle->rect().Contains(local))
        grabOffset_ = local - handle->rect().center();
      return;
    }
    case EventKind::Drag:
      if (left && Usable()) DragTo(*p);
      return;
    default: Selectable::OnEvent(kind, data);
  }
}

}  // namespace engine
