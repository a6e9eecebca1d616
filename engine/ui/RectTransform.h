#pragma once
// RectTransform: a transform that places a rectangle inside its parent's. With the parent
// rect P (relative to the parent's pivot):
//   size    = P.size * (anchorMax - anchorMin) + sizeDelta
//   local   = P.min + P.size * (anchorMin + (anchorMax - anchorMin) * pivot) + anchoredPosition
//   rect    = (-pivot * size, size)
// A parent without a rect counts as an empty rect at its origin. Changing a rect re-derives
// the children's (their anchored values kept) and tells the UI behaviours of each node whose
// size changed. Writing the local position directly moves the anchored position with it.
// It is also the layout queue's element: a rect marked for layout rebuilds its subtree's
// layout at the registry's layout stage. Main thread only.

#include <array>

#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasRebuildRegistry.h"

namespace engine {

class Camera;

class RectTransform : public Transform, public CanvasElement {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform() = default;
  ~RectTransform() override;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
  Vector2 offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
  Rect rect() const { return rect_; }
  Vector2 size() const { return rect_.size(); }

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredPosition3D(Vector3 v);
  void SetSizeDelta(Vector2 v);
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // All at once, one re-derivation.
  void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);

  // Anchors both ends of the axis to the edge; `inset` from it, `size` long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // The rect's size along the axis becomes `size`, anchors kept.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Corners bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // The parent rect this one is placed in (an empty rect when the parent has none).
  Rect parentRect() const;

  // Screen points and rects. `camera` null: screen-space overlay, where world units are
  // pixels. The point is cast along the camera's ray onto the rect's plane.
  static bool ScreenPointToWorldPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                      Vector3& world);
  static bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                      Vector2& local);
  // Edges included.
  static bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);

  // Layout queue element.
  void Rebuild(CanvasUpdate stage) override;
  Component& elementComponent() override { return *this; }

 protected:
  void OnAttached() override;
  void OnTransformChanged() override;
  void OnParentChanged() override;
  void OnSiblingIndexChanged() override;
  void OnDetached() override;

 private:
  Vector2 AnchorReference(const Rect& parent) const;
  // Recomputes rect and local position from the anchored values; cascades on a size change.
  void Apply();
  void NotifyOwnBehaviours(bool dimensions, bool parent);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  Rect rect_{-50, -50, 100, 100};
  bool applying_ = false;
};

}  // namespace engine
