/*
 * Derives each rect and local position from anchors, pivot, anchored position and size delta, and
 * carries size changes down the tree. Setters store their value and call Apply, which reads the
 * parent's stored rect, moves the transform and, if the rect changed, tells the node's UI
 * components and then applies the children. Moves made elsewhere come in through
 * OnTransformChanged, which works the anchored position back out; `applying_` keeps the two
 * directions apart. Hit tests intersect a ray with the rect's plane and compare in local space.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <span>
#include <vector>

#include "engine/Node.h"
#include "engine/SceneEpochs.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutHelper.h"
#include "engine/ui/UiComponent.h"

namespace engine {

namespace {
// Goes up on each noted rect change, so comparing it with a kept value shows whether some rect
// changed since.
std::uint64_t rectEpoch = 0;

bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

std::uint64_t RectEpoch() { return rectEpoch; }
void NoteRectChange() { ++rectEpoch; }

RectTransform::~RectTransform() = default;

Rect RectTransform::parentRect() const {
  // Under a parent that is not a RectTransform the parent rect is empty, so anchors add nothing
  // and the size is just `sizeDelta_`.
  const auto* up = KindCast<const RectTransform>(parent());
  return up ? up->rect_ : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& p) const {
  // The point an anchored position of zero puts the pivot on. For a parent from x = -100 with
  // width 200, anchors 0 and 1 and pivot 0.5, it is -100 + 200 * 0.5 = 0.
  Vector2 at = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return p.position() + Vector2::Scale(p.size(), at);
}

void RectTransform::Apply() {
  const Rect p = parentRect();
  const Vector2 size = Vector2::Scale(p.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  // The pivot is the local origin: width 100 with pivot 0.25 spans -25 to 75.
  const Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  const Vector2 at = AnchorReference(p) + anchoredPosition_;
  const Vector3 lp = localPosition();
  if (lp.x != at.x || lp.y != at.y) {
    // Makes OnTransformChanged ignore this write, as the position was itself derived from the
    // anchored position.
    applying_ = true;
    SetLocalPosition({at.x, at.y, lp.z});
    applying_ = false;
  }
  // Children depend on this rect but not on where it sits, so a pure move ends here.
  if (r == rect_) return;
  // Stored before anyone is told, because the behaviours and the children's Apply read it.
  rect_ = r;
  NoteRectChange();
  NotifyOwnBehaviours(true, false);
  if (!node()) return;
  for (Node* child : node()->children())
    if (auto* rt = KindCast<RectTransform>(child->transform())) rt->Apply();
}

void RectTransform::NotifyOwnBehaviours(bool dimensions, bool parentChanged) {
  if (!node()) return;
  // A snapshot, as a behaviour told may add or destroy components; on the stack for the
  // usual few, so a resize allocates nothing.
  constexpr std::size_t kInline = 8;
  const auto own = node()->componentsInPlace();
  Component* inlineList[kInline];
  std::vector<Component*> heapList;
  std::span<Component* const> list;
  if (own.size() <= kInline) {
    for (std::size_t i = 0; i < own.size(); ++i) inlineList[i] = own[i].get();
    list = {inlineList, own.size()};
  } else {
    heapList = node()->components();
    list = heapList;
  }
  for (Component* c : list) {
    auto* ui = KindCast<UiComponent>(c);
    // A behaviour told earlier in this loop may have destroyed this one.
    if (!ui || ui->isDestroyed()) continue;
    if (dimensions) ui->NotifyRectDimensionsChanged();
    if (parentChanged) ui->NotifyParentChanged();
  }
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (Same(v, anchorMin_)) return;
  anchorMin_ = v;
  Apply();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (Same(v, anchorMax_)) return;
  anchorMax_ = v;
  Apply();
}

void RectTransform::SetPivot(Vector2 v) {
  if (Same(v, pivot_)) return;
  pivot_ = v;
  Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (Same(v, anchoredPosition_)) return;
  anchoredPosition_ = v;
  Apply();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  Vector3 lp = localPosition();
  // Depth plays no part in the anchoring, so it goes straight to the local position.
  if (lp.z != v.z) {
    applying_ = true;
    SetLocalPosition({lp.x, lp.y, v.z});
    applying_ = false;
  }
  SetAnchoredPosition({v.x, v.y});
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (Same(v, sizeDelta_)) return;
  sizeDelta_ = v;
  Apply();
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // Moves the lower-left corner and holds the opposite one. With pivot 0.5, moving it right by 10
  // takes 10 off the width and adds 10 * (1 - 0.5) = 5 to the anchored x.
  const Vector2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
  Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Vector2::Scale(d, pivot_);
  Apply();
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                        Vector2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  // One Apply after all five are stored, so behaviours are not told of half-set layouts.
  Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool far = edge == Edge::Top || edge == Edge::Right;
  auto axis = [vertical](Vector2& v) -> float& { return vertical ? v.y : v.x; };
  const float end = far ? 1.0f : 0.0f;
  axis(anchorMin_) = end;
  axis(anchorMax_) = end;
  axis(sizeDelta_) = size;
  const float p = axis(pivot_);
  // The inset runs inward from the chosen edge: at the right edge, inset 10, size 100 and pivot
  // 0.5 give -10 - 100 * 0.5 = -60.
  axis(anchoredPosition_) = far ? -inset - size * (1 - p) : inset + size * p;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 ps = parentRect().size();
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
  Apply();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect_;
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  const Matrix4x4 m = localToWorldMatrix();
  for (Vector3& v : c) v = m.MultiplyPoint(v);
  return c;
}

bool RectTransform::ScreenPointToWorldPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                            Vector3& world) {
  Ray ray = camera ? camera->ScreenPointToRay(screenPoint)
                   : Ray{Vector3{screenPoint.x, screenPoint.y, 0}, Vector3::forward()};
  const Vector3 normal = rect.rotation() * Vector3::forward();
  const float denom = Vector3::Dot(normal, ray.direction);
  // A ray almost parallel to the plane has no usable crossing, and dividing by this would blow up.
  if (std::fabs(denom) < 1e-6f) return false;
  const float t = Vector3::Dot(rect.position() - ray.origin, normal) / denom;
  // Without a camera the ray starts at z = 0, and a rect at negative z is still hit, so a negative
  // `t` is allowed there.
  if (camera && t < 0) return false;  // behind the camera
  world = ray.origin + ray.direction * t;
  return true;
}

bool RectTransform::ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                            Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPoint(rect, screenPoint, camera, world)) return false;
  local = Vector2(rect.InverseTransformPoint(world));
  return true;
}

bool RectTransform::ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
  Vector2 p;
  if (!ScreenPointToLocalPoint(rect, screenPoint, camera, p)) return false;
  const Rect r = rect.rect_;
  // The edges count as inside.
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

Vector2 RectTransform::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  return camera ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
}

void RectTransform::Rebuild(CanvasUpdate stage) {
  if (stage == CanvasUpdate::Layout) LayoutHelper::RunLayout(*this);
}

void RectTransform::OnAttached() {
  // Taking a plain transform's place: its local position is where the rect now sits.
  const Vector3 lp = localPosition();
  anchoredPosition_ = Vector2(lp) - AnchorReference(parentRect());
  rect_ = Rect{};
  // Noted here as well, because Apply returns before noting when the new rect is also empty.
  NoteRectChange();
  Apply();
}

void RectTransform::OnTransformChanged() {
  if (applying_) return;
  const Vector3 lp = localPosition();
  anchoredPosition_ = Vector2(lp) - AnchorReference(parentRect());
}

void RectTransform::OnParentChanged() {
  // The anchored position is recomputed against the new parent first, so that Apply keeps the
  // local position and changes only the size.
  OnTransformChanged();
  Apply();
  NotifyOwnBehaviours(false, true);
  if (node()) NotifyUiBelow(*node(), &UiComponent::NotifyCanvasHierarchyChanged);
  Canvas::MarkDrawOrderDirty();
}

void RectTransform::OnSiblingIndexChanged() { Canvas::MarkDrawOrderDirty(); }

void RectTransform::OnDetached() { CanvasRebuildRegistry::Unregister(*this); }

}  // namespace engine
