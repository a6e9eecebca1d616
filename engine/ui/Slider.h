#pragma once
// Slider: a value between minValue and maxValue (whole numbers if asked), shown by a fill
// rect and a handle rect; pressing or dragging in the handle's track sets it. With
// minValue = maxValue the normalised value is 0. onValueChanged carries the value.
// Main thread only.

#include "engine/ui/NodeRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;
class PointerData;

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  ComponentRef<RectTransform> fillRect;
  ComponentRef<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged{this};

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  EventMask HandledEvents() const override;
  void OnEvent(EventKind kind, EventData& data) override;

 protected:
  void OnEnable() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void DragTo(const PointerData& p);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
};

// (v − a) ÷ (b − a) clamped to 0..1; 0 when a = b.
float InverseLerpOrZero(float a, float b, float v);

}  // namespace engine
