/*
 * Fits root canvases to the screen or their camera and numbers the graphics below them for
 * drawing. Property changes place the root's rect again, mark the shared draw order dirty or
 * notify the UI below, as each needs. UpdateDrawOrder returns at once while nothing is marked;
 * otherwise it walks the root canvases' trees with Walk, then sorts the canvases that carry their
 * own sorting. Root, nearest and sorting canvases are found by climbing the parents on each call,
 * so no cached link can go stale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentRoles.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LiveList.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiComponent.h"

namespace engine {

namespace {

struct Registry {
  LiveList<Canvas> enabled;
  bool orderDirty = true;
  std::function<void()> willRender;
};

Registry& R() {
  static Registry r;
  return r;
}

// The static_cast checks nothing itself, so the role bit must be tested first.
Canvas* EnabledCanvasOn(const Node& n) {
  for (const auto& c : n.componentsInPlace())
    if ((RolesOf(*c) & kRoleCanvas) && !c->isDestroyed())
      if (auto* canvas = static_cast<Canvas*>(c.get()); canvas->isActiveAndEnabled()) return canvas;
  return nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Disjoint rects give an empty one instead of a negative size: x spans 0..10 and 20..30 give x0
  // = 20 and x1 = 10, which is raised to 20.
  return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// The walk that numbers the graphics of one root canvas.
struct Walk {
  const RectTransform* rootRect;
  std::vector<Canvas*>* sortingCanvases;

  struct Ctx {
    Canvas* sorting;
    std::size_t slot;  // the sorting canvas's counter
    float alpha;
    bool clipped;
    Rect clip;
  };

  Rect InRootSpace(const RectTransform& rt) const {
    auto corners = rt.GetWorldCorners();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
      const Vector3 p = rootRect->InverseTransformPoint(corners[static_cast<std::size_t>(i)]);
      if (i == 0 || p.x < x0) x0 = p.x;
      if (i == 0 || p.y < y0) y0 = p.y;
      if (i == 0 || p.x > x1) x1 = p.x;
      if (i == 0 || p.y > y1) y1 = p.y;
    }
    return Rect::MinMax(x0, y0, x1, y1);
  }

  // ctx is passed by value, so a node's alpha, clip and sorting canvas reach its descendants but
  // not its siblings. counters is shared, so numbering runs on across the tree; slots are indices
  // because a push_back may move the ints.
  void Visit(Node& n, Ctx ctx, std::vector<int>& counters) {
    if (!n.activeInHierarchy()) return;
    if (Canvas* c = EnabledCanvasOn(n); c && c->overrideSorting() && c != ctx.sorting && !c->isRootCanvas()) {
      counters.push_back(0);
      ctx.sorting = c;
      ctx.slot = counters.size() - 1;
      sortingCanvases->push_back(c);
    }
    // In place: the walk runs no outside code.
    const auto components = n.componentsInPlace();
    // Groups are applied before any graphic is numbered, so they also fade graphics on their own
    // node, whatever the component order. Below an alpha of 0.5, a group of 0.5 gives 0.25, or 0.5
    // when it ignores its parents.
    for (const auto& c : components)
      if ((RolesOf(*c) & kRoleCanvasGroup) && !c->isDestroyed())
        if (auto* g = static_cast<CanvasGroup*>(c.get()); g->isActiveAndEnabled())
          ctx.alpha = (g->ignoreParentGroups() ? 1.0f : ctx.alpha) * g->alpha();
    for (const auto& c : components) {
      auto* g = KindCast<Graphic>(c.get());
      if (!g || c->isDestroyed() || !g->IsActive()) continue;
      auto* masked = KindCast<MaskedGraphic>(g);
      g->SetDrawOrder(counters[ctx.slot]++, ctx.alpha, ctx.sorting, ctx.clipped && masked && masked->maskable(),
                      ctx.clip);
    }
    // Masks come after the graphics: they clip what lies below this node, not the node's own
    // graphics. A second mask narrows the first by intersection.
    for (const auto& c : components)
      if (auto* m = KindCast<Mask>(c.get()); m && !c->isDestroyed() && m->IsActive() && m->rectTransform()) {
        const Rect r = InRootSpace(*m->rectTransform());
        ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
        ctx.clipped = true;
      }
    for (const auto& child : n.childrenInPlace()) Visit(*child, ctx, counters);
  }
};

// A plain transform's move changes what the canvases draw in which order and which canvas the
// UI below it belongs to, as a rect's move does (RectTransform::OnParentChanged).
void PlainTransformMoved(Transform& moved, bool parentChanged) {
  if (R().enabled.items().empty()) return;  // the last canvas to go told the UI below it
  Canvas::MarkDrawOrderDirty();
  if (parentChanged && moved.node()) NotifyUiBelow(*moved.node(), &UiComponent::NotifyCanvasHierarchyChanged);
}

}  // namespace

void Canvas::AddRequiredComponents(Node& node) { RequireRectTransform(node); }

void Canvas::OnEnable() {
  R().enabled.Add(this);
  Transform::SetPlainMoveListener(&PlainTransformMoved);
  CanvasRebuildRegistry::Install();
  ApplyRootRect();
  HierarchyChanged();
}

void Canvas::OnDisable() {
  R().enabled.Remove(this);
  HierarchyChanged();
}

void Canvas::HierarchyChanged() {
  MarkDrawOrderDirty();
  if (node()) NotifyUiBelow(*node(), &UiComponent::NotifyCanvasHierarchyChanged);
}

void Canvas::SetRenderMode(RenderMode m) {
  if (m == renderMode_) return;
  renderMode_ = m;
  ApplyRootRect();
  HierarchyChanged();
}

void Canvas::SetWorldCamera(Camera* c) {
  worldCamera_ = c;
  ApplyRootRect();
}

void Canvas::SetPlaneDistance(float d) {
  planeDistance_ = d;
  ApplyRootRect();
}

void Canvas::SetOverrideSorting(bool on) {
  if (on == overrideSorting_) return;
  overrideSorting_ = on;
  HierarchyChanged();
}

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  MarkDrawOrderDirty();
}

void Canvas::SetSortingLayerID(int id) {
  sortingLayerID_ = SortingLayer::IsValid(id) ? id : 0;
  MarkDrawOrderDirty();
}

std::string Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }
void Canvas::SetSortingLayerName(std::string_view name) { SetSortingLayerID(SortingLayer::NameToID(name)); }

float Canvas::scaleFactor() const {
  // rootCanvas is not const, hence the cast; the second call ends at once because a root's root is
  // itself.
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  return root == this ? scaleFactor_ : root->scaleFactor();
}

void Canvas::SetScaleFactor(float f) {
  // The negated test also refuses NaN, which f <= 0 would let through.
  if (!(f > 0) || !std::isfinite(f)) {
    Log::Warning("Canvas '" + (node() ? node()->name() : std::string()) + "': scale factor must be above 0; kept");
    return;
  }
  if (f == scaleFactor_) return;
  scaleFactor_ = f;
  ApplyRootRect();
  if (node()) NotifyUiBelow(*node(), &UiComponent::NotifyCanvasHierarchyChanged);
}

bool Canvas::isRootCanvas() const {
  for (const Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
    if (EnabledCanvasOn(*n)) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // No early exit: each hit overwrites the last, leaving the topmost enabled canvas.
  for (const Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
    if (Canvas* c = EnabledCanvasOn(*n)) root = c;
  return root;
}

// Climbs one enabled canvas at a time and stops at the first that overrides sorting or is a root.
// With root A, plain B under it and overriding C under B, C yields itself and B yields A.
Canvas* Canvas::sortingCanvas() {
  Canvas* c = this;
  while (!c->overrideSorting_ && !c->isRootCanvas()) {
    Node* up = c->node()->parent();
    Canvas* next = nullptr;
    for (; up && !next; up = up->parent()) next = EnabledCanvasOn(*up);
    if (!next) break;
    c = next;
  }
  return c;
}

int Canvas::sortingLayerValue() { return SortingLayer::GetLayerValueFromID(sortingCanvas()->sortingLayerID_); }
int Canvas::effectiveSortingOrder() { return sortingCanvas()->sortingOrder_; }

Rect Canvas::pixelRect() {
  Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceCamera && root->worldCamera_) return root->worldCamera_->pixelRect();
  return {0, 0, float(Screen::width()), float(Screen::height())};
}

Canvas* Canvas::Of(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (Canvas* c = EnabledCanvasOn(*n)) return c;
  return nullptr;
}

std::vector<Canvas*> Canvas::enabledCanvases() {
  std::vector<Canvas*> out;
  for (const auto& h : R().enabled.items())
    if (Canvas* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void Canvas::ApplyRootRect() {
  // A world-space or nested canvas returns here with its rect untouched, so callers need not test
  // the mode first.
  if (!node() || !isActiveAndEnabled() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  auto* rt = KindCast<RectTransform>(transform());
  if (!rt) return;
  const float s = scaleFactor_;
  Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
  const Rect px = cam ? cam->pixelRect() : Rect{0, 0, float(Screen::width()), float(Screen::height())};
  // At factor 2 a 1920 x 1080 screen gives a size of 960 x 540, and the world scale of 2 brings it
  // back to the full pixels.
  const Vector2 size{px.width / s, px.height / s};
  Vector3 worldCentre{px.x + px.width / 2, px.y + px.height / 2, 0};
  Quaternion worldRotation = Quaternion::identity();
  float worldScale = s;
  if (cam) {
    worldCentre = cam->ScreenToWorldPoint({worldCentre.x, worldCentre.y, planeDistance_});
    worldRotation = cam->transform()->rotation();
    // The scale makes the canvas height fill the view at planeDistance: an orthographic size of 5
    // shows 10 units, so a canvas 1000 units high gets 0.01.
    const float viewHeight = cam->orthographic() ? 2 * cam->orthographicSize()
                                                 : 2 * planeDistance_ * std::tan(cam->fieldOfView() * 0.5f * kDeg2Rad);
    worldScale = size.y > 0 ? viewHeight / size.y : 1.0f;
  }
  Transform* up = rt->parent();
  const Vector3 local = up ? up->InverseTransformPoint(worldCentre) : worldCentre;
  const Quaternion localRotation = up ? Quaternion::Inverse(up->rotation()) * worldRotation : worldRotation;
  // This runs on each frame's refresh, so rotation and scale are written only when they differ.
  if (!(rt->localRotation() == localRotation)) rt->SetLocalRotation(localRotation);
  const Vector3 sc{worldScale, worldScale, worldScale};
  const Vector3 ls = rt->localScale();
  if (ls.x != sc.x || ls.y != sc.y || ls.z != sc.z) rt->SetLocalScale(sc);
  rt->Set(Vector2::zero(), Vector2::zero(), {0.5f, 0.5f}, Vector2(local), size);
  // Vector2(local) has dropped z; this call puts it back, without which the canvas would lose its
  // camera distance.
  rt->SetAnchoredPosition3D(local);
}

void Canvas::RefreshRootRects() {
  R().enabled.Prune();
  // enabledCanvases returns a copy, so a canvas enabled or disabled along the way does not disturb
  // the loop.
  for (Canvas* c : enabledCanvases())
    if (c->isRootCanvas()) c->ApplyRootRect();
}

void Canvas::MarkDrawOrderDirty() { R().orderDirty = true; }

void Canvas::UpdateDrawOrder() {
  if (!R().orderDirty) return;
  // Cleared before the walk, so a change marked while it runs is kept for the next update.
  R().orderDirty = false;
  R().enabled.Prune();
  std::vector<Canvas*> sorting;
  for (Canvas* root : enabledCanvases()) {
    if (!root->isRootCanvas()) continue;
    auto* rt = KindCast<RectTransform>(root->transform());
    if (!rt) continue;
    sorting.push_back(root);
    std::vector<int> counters{0};
    Walk w{rt, &sorting};
    w.Visit(*root->node(), Walk::Ctx{root, 0, 1.0f, false, Rect{}}, counters);
  }
  // Layer value decides first, then order. Being stable, the sort leaves ties in collection order:
  // roots as enabled, each followed by its overriding canvases in tree order.
  std::stable_sort(sorting.begin(), sorting.end(), [](Canvas* a, Canvas* b) {
    const int la = SortingLayer::GetLayerValueFromID(a->sortingLayerID_);
    const int lb = SortingLayer::GetLayerValueFromID(b->sortingLayerID_);
    return la != lb ? la < lb : a->sortingOrder_ < b->sortingOrder_;
  });
  for (std::size_t i = 0; i < sorting.size(); ++i) sorting[i]->renderOrder_ = static_cast<int>(i);
}

void Canvas::SetWillRenderCanvases(std::function<void()> fn) { R().willRender = std::move(fn); }
const std::function<void()>& Canvas::willRenderCanvases() { return R().willRender; }

void Canvas::RaiseWillRenderCanvases() {
  // The copy keeps the function alive if the callback replaces the slot while running.
  if (auto fn = R().willRender) fn();
}

}  // namespace engine
