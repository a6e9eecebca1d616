#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/SceneEpochs.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentRoles.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The raycaster that answers for graphics of `c`: the first canvas at or above it that has
// one.
const GraphicRaycaster* RaycasterFor(Canvas* c) {
  for (Node* n = c ? c->node() : nullptr; n; n = n->parent()) {
    auto* k = static_cast<Canvas*>(FirstWithRoles(*n, kRoleCanvas));
    if (!k || !k->isActiveAndEnabled()) continue;
    if (auto* r = static_cast<GraphicRaycaster*>(FirstWithRoles(*n, kRoleGraphicRaycaster)); r && r->isActiveAndEnabled())
      return r;
  }
  return nullptr;
}

}  // namespace

void GraphicRaycaster::AddRequiredComponents(Node& node) {
  if (!node.GetComponent<Canvas>()) node.AddComponent<Canvas>();
}

Canvas* GraphicRaycaster::canvas() const { return static_cast<Canvas*>(FirstWithRoles(*node(), kRoleCanvas)); }

Camera* GraphicRaycaster::eventCamera() const {
  Canvas* c = canvas();
  if (!c) return nullptr;
  Canvas* root = c->rootCanvas();
  switch (root->renderMode()) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->worldCamera();
    case RenderMode::WorldSpace: return root->worldCamera() ? root->worldCamera() : Camera::main();
  }
  return nullptr;
}

bool GraphicRaycaster::FiltersAccept(const Graphic& g, Vector2 point, const Camera* camera) {
  bool groupsCount = true, stop = false;
  // False when `c` refuses the point.
  const auto passes = [&](Component& c) {
    const std::uint16_t roles = RolesOf(c);
    if (!(roles & (kRoleCanvas | kRoleCanvasGroup | kRoleRaycastFilter))) return true;
    if ((roles & kRoleBehaviour) && !static_cast<Behaviour&>(c).isActiveAndEnabled()) return true;
    if ((roles & kRoleCanvas) && static_cast<Canvas&>(c).overrideSorting()) stop = true;
    if ((roles & kRoleCanvasGroup) && groupsCount) {
      const auto& group = static_cast<CanvasGroup&>(c);
      if (!group.blocksRaycasts()) return false;
      if (group.ignoreParentGroups()) groupsCount = false;
    }
    if (roles & kRoleRaycastFilter)
      if (!dynamic_cast<RaycastFilter&>(c).Accepts(point, camera)) return false;
    return true;
  };
  for (const Node* n = g.node(); n && !stop; n = n->parent()) {
    // A filter's answer is outside code, which may change the list: a node with one is walked
    // over a copy, the others in place.
    const auto list = n->componentsInPlace();
    const bool filtered = std::any_of(list.begin(), list.end(), [](const auto& c) { return (RolesOf(*c) & kRoleRaycastFilter) != 0; });
    if (filtered) {
      for (Component* c : n->components())
        if (!passes(*c)) return false;
    } else {
      for (const auto& c : list)
        if (!passes(*c)) return false;
    }
  }
  return true;
}

// Without a camera the ray runs along +z from the screen point, so with every rotation up the
// chain the identity the exact test meets the plane at (x, y, z) and maps x and y apart, each
// through a monotone chain of subtractions and divisions by non-zero scales. A point outside
// the rect's world bounds widened by 1e-3 of the largest magnitude involved (four roundings a
// level keep the chain's float error under 2e-5 of it for 32 levels) therefore fails the exact test too.
bool GraphicRaycaster::Bound(const RectTransform& rt, Entry& e) {
  constexpr int kMaxDepth = 32;
  const auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  float magnitude = 1;
  int depth = 0;
  for (const Transform* t = &rt; t; t = t->parent()) {
    const Quaternion q = t->localRotation();
    const Vector3 s = t->localScale();
    if (++depth > kMaxDepth || q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1 || !finite(s) || !finite(t->localPosition()) ||
        !(std::fabs(s.x) >= 1e-6f) || !(std::fabs(s.y) >= 1e-6f))
      return false;
    const Vector3 p = t->position();
    magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y)});
  }
  const Rect r = rt.rect();
  const Vector3 a = rt.TransformPoint({r.xMin(), r.yMin(), 0}), b = rt.TransformPoint({r.xMax(), r.yMax(), 0});
  if (!finite(a) || !finite(b)) return false;
  magnitude = std::max({magnitude, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
  const float margin = 1e-3f * magnitude;
  e.x0 = std::min(a.x, b.x) - margin;
  e.x1 = std::max(a.x, b.x) + margin;
  e.y0 = std::min(a.y, b.y) - margin;
  e.y1 = std::max(a.y, b.y) + margin;
  return true;
}

void GraphicRaycaster::Gather() {
  if (structureAt_ != StructureEpoch()) {
    // Inactive nodes too: activation does not move the epoch, and the raycast skips them.
    entries_.clear();
    for (Graphic* g : node()->GetComponentsInChildren<Graphic>(true)) entries_.push_back(Entry{g});
    structureAt_ = StructureEpoch();
    poseAt_ = Transform::poseEpoch() - 1;
  }
  if (poseAt_ == Transform::poseEpoch() && rectAt_ == RectEpoch()) return;
  for (Entry& e : entries_) {
    const RectTransform* rt = e.graphic->rectTransform();
    e.bounded = rt && Bound(*rt, e);
  }
  poseAt_ = Transform::poseEpoch();
  rectAt_ = RectEpoch();
}

void GraphicRaycaster::Raycast(const PointerData& pointer, std::vector<RaycastResult>& out) {
  Canvas* own = canvas();
  if (!own || !own->isActiveAndEnabled()) return;
  Camera* camera = eventCamera();
  const Vector2 point = pointer.position;
  if (camera && !camera->pixelRect().Contains(point)) return;
  const Ray ray = camera ? camera->ScreenPointToRay(point) : Ray{{point.x, point.y, -1}, {0, 0, 1}};
  Gather();
  const bool screened = !camera && std::isfinite(point.x) && std::isfinite(point.y);
  // Whose graphics a canvas's are, asked once per canvas.
  owners_.clear();
  const auto answersFor = [this](Canvas* c) {
    for (const auto& [k, mine] : owners_)
      if (k == c) return mine;
    const bool mine = RaycasterFor(c) == this;
    owners_.emplace_back(c, mine);
    return mine;
  };
  for (const Entry& e : entries_) {
    if (screened && e.bounded && (point.x < e.x0 || point.x > e.x1 || point.y < e.y0 || point.y > e.y1)) continue;
    Graphic* g = e.graphic;
    if (!g->IsActive() || !g->raycastTarget() || g->depth() < 0) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt || !RectTransform::ContainsScreenPoint(*rt, point, camera)) continue;
    Canvas* nearest = g->canvas();
    if (!answersFor(nearest) || !FiltersAccept(*g, point, camera)) continue;
    // Distance along the ray to the graphic's plane; behind the camera it cannot be hit.
    const Vector3 normal = rt->rotation() * Vector3{0, 0, -1};
    const float facing = Vector3::Dot(ray.direction, normal);
    float distance = 0;
    if (camera) {
      if (ignoreReversedGraphics && facing > 0) continue;
      if (facing == 0) continue;
      distance = Vector3::Dot(rt->position() - ray.origin, normal) / facing;
      if (distance < 0) continue;
    }
    Canvas* sorting = nearest ? nearest->sortingCanvas() : own->sortingCanvas();
    RaycastResult r;
    r.node = g->node();
    r.distance = distance;
    r.sortingLayer = sorting ? sorting->sortingLayerValue() : 0;
    r.sortingOrder = sorting ? sorting->effectiveSortingOrder() : 0;
    r.renderOrder = sorting ? sorting->renderOrder() : 0;
    r.depth = g->depth();
    r.screenPosition = point;
    r.worldPosition = camera ? ray.GetPoint(distance) : Vector3{point.x, point.y, rt->position().z};
    out.push_back(r);
  }
}

}  // namespace engine
