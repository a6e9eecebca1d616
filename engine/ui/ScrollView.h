#pragma once
// ScrollView: drags, wheels and glides a content rect inside a view rect. Normalised
// positions run 0 to 1 from the bottom/left, measured on the real content; onValueChanged
// carries them whenever the view, the content or its position changed in a frame. Elastic
// edges give way by RubberDelta(o, v) = (1 − 1 ÷ (|o| × 0.55 ÷ v + 1)) × v × sign(o); the
// scrollbars' sizes are the visible share. The drag handlers and the bounds update are
// virtual so list views built on it may take them over. Main thread only.

#include <algorithm>
#include <cstdint>

#include "engine/ui/EventHandler.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;
class PointerData;

class ScrollView : public UiComponent, public EventHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ComponentRef<RectTransform> content;
  ComponentRef<RectTransform> viewport;  // none: the view's own rect
  ComponentRef<Scrollbar> horizontalScrollbar;
  ComponentRef<Scrollbar> verticalScrollbar;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  float rubberScale = 1;
  Vector2 velocity;
  UiEvent<Vector2> onValueChanged{this};

  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
  void StopMovement() { velocity = {}; }
  bool dragging() const { return dragging_; }
  // The view and content rects in the view's space, as last updated.
  Rect viewBounds() const { return viewBounds_; }
  Rect contentBounds() const { return contentBounds_; }

  EventMask HandledEvents() const override;
  void OnEvent(EventKind kind, EventData& data) override;

  static float RubberDelta(float overStretching, float viewSize);

 protected:
  virtual void OnPotentialDrag(PointerData& p);
  virtual void OnBeginDrag(PointerData& p);
  virtual void OnDrag(PointerData& p);
  virtual void OnEndDrag(PointerData& p);
  virtual void OnScroll(PointerData& p);
  // Takes the view and content rects afresh (list views add and remove cells here).
  virtual void UpdateBounds();
  // The two halves of the base UpdateBounds: the raw rects in the view's space, then a
  // content smaller than the view widened to the view, kept at its pivot's side.
  void TakeBounds();
  void FitContentToView();
  // Moves the content, its previous position and its drag-start position together, so cells
  // added or removed at an edge leave what is on screen in place.
  void ShiftContent(Vector2 delta);
  // The present view, content and position become the "previous" ones (no change to report).
  void RecordPrevious();

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

  RectTransform* viewRect();
  // The offset that brings the content, moved by `delta`, back inside the view.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  virtual void UpdateScrollbars(Vector2 offset);
  // Normalised position on one axis (0 x, 1 y); list views estimate it from their rows.
  virtual void SetNormalized(int axis, float value);
  virtual float NormalizedOn(int axis);

 private:
  bool ScreenToView(const PointerData& p, Vector2& local);

  Rect viewBounds_;
  Rect contentBounds_;
  // What the last TakeBounds measured and from what: the rects stand while no pose, rect or
  // component anywhere changed (a frame takes them several times over).
  struct TakenBounds {
    const RectTransform* view = nullptr;
    const RectTransform* content = nullptr;
    std::uint64_t pose = 0, rect = 0, components = 0;
    Rect viewBounds, contentBounds;
    bool valid = false;
  } taken_;
  Rect prevViewBounds_;
  Rect prevContentBounds_;
  Vector2 prevPosition_;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  bool dragging_ = false;
  bool hasPrevious_ = false;
  bool updatingScrollbars_ = false;
  Handle<Scrollbar> bars_[2];
  ListenerId listeners_[2] = {0, 0};
};

// The fields templates set on a scroll view; kinds derived from it declare them too.
template <class T>
void DeclareScrollViewFields(Reflection::Builder<T>& b) {
  using S = ScrollView;
  auto m = []<class V>(V S::*p) { return static_cast<V T::*>(p); };
  b.Field("content", m(&S::content))
      .Field("viewport", m(&S::viewport))
      .Field("horizontalScrollbar", m(&S::horizontalScrollbar))
      .Field("verticalScrollbar", m(&S::verticalScrollbar))
      .Field("horizontal", m(&S::horizontal))
      .Field("vertical", m(&S::vertical))
      .Property(
          "movementType", [](const T& t) { return static_cast<int>(t.movementType); },
          [](T& t, int v) { t.movementType = static_cast<S::MovementType>(std::clamp(v, 0, 2)); })
      .Field("elasticity", m(&S::elasticity))
      .Field("inertia", m(&S::inertia))
      .Field("decelerationRate", m(&S::decelerationRate))
      .Field("scrollSensitivity", m(&S::scrollSensitivity))
      .Field("onValueChanged", m(&S::onValueChanged));
}

}  // namespace engine
