#pragma once
// Scrollbar: a value 0..1 (optionally in steps) and a handle whose share of the track is
// `size` 0..1. Dragging the handle or pressing the track moves the value; onValueChanged
// carries it. Main thread only.

#include "engine/ui/NodeRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;
class PointerData;

class Scrollbar : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  ComponentRef<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  int numberOfSteps = 0;  // 0 or 1: continuous
  UiEvent<float> onValueChanged{this};

  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);

  EventMask HandledEvents() const override;
  void OnEvent(EventKind kind, EventData& data) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void DragTo(const PointerData& p);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float value_ = 0;
  float size_ = 0.2f;
  Vector2 grabOffset_;
};

}  // namespace engine
