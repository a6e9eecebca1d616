#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>

#include "engine/CpuFeatures.h"
#endif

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
bool GraphicRaycaster::Bound(const RectTransform& rt, Bounds& e) {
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
  constexpr std::size_t kLanes = 8;
  if (structureAt_ != StructureEpoch()) {
    // Inactive nodes too: activation does not move the epoch, and the raycast skips them.
    graphics_ = node()->GetComponentsInChildren<Graphic>(true);
    const std::size_t padded = (graphics_.size() + kLanes - 1) / kLanes * kLanes;
    constexpr float inf = std::numeric_limits<float>::infinity();
    x0_.assign(padded, inf);
    y0_.assign(padded, inf);
    x1_.assign(padded, -inf);
    y1_.assign(padded, -inf);
    structureAt_ = StructureEpoch();
    poseAt_ = Transform::poseEpoch() - 1;
  }
  if (poseAt_ == Transform::poseEpoch() && rectAt_ == RectEpoch()) return;
  constexpr float inf = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < graphics_.size(); ++i) {
    const RectTransform* rt = graphics_[i]->rectTransform();
    Bounds b{-inf, -inf, inf, inf};
    if (!rt || !Bound(*rt, b)) b = {-inf, -inf, inf, inf};
    x0_[i] = b.x0;
    y0_[i] = b.y0;
    x1_[i] = b.x1;
    y1_[i] = b.y1;
  }
  poseAt_ = Transform::poseEpoch();
  rectAt_ = RectEpoch();
}

namespace {

#if defined(__x86_64__)
// Eight bounds a step; the columns are padded to a multiple of eight.
__attribute__((target("avx2"))) void HoldingAvx2(const float* x0, const float* y0, const float* x1, const float* y1,
                                                 std::size_t n, Vector2 point, std::vector<std::uint32_t>& out) {
  const __m256 px = _mm256_set1_ps(point.x), py = _mm256_set1_ps(point.y);
  for (std::size_t i = 0; i < n; i += 8) {
    const __m256 inX = _mm256_and_ps(_mm256_cmp_ps(_mm256_loadu_ps(x0 + i), px, _CMP_LE_OQ),
                                     _mm256_cmp_ps(px, _mm256_loadu_ps(x1 + i), _CMP_LE_OQ));
    const __m256 inY = _mm256_and_ps(_mm256_cmp_ps(_mm256_loadu_ps(y0 + i), py, _CMP_LE_OQ),
                                     _mm256_cmp_ps(py, _mm256_loadu_ps(y1 + i), _CMP_LE_OQ));
    for (unsigned m = static_cast<unsigned>(_mm256_movemask_ps(_mm256_and_ps(inX, inY))); m; m &= m - 1)
      out.push_back(static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(__builtin_ctz(m)));
  }
}

// Four a step.
void HoldingSse(const float* x0, const float* y0, const float* x1, const float* y1, std::size_t n, Vector2 point,
                std::vector<std::uint32_t>& out) {
  const __m128 px = _mm_set1_ps(point.x), py = _mm_set1_ps(point.y);
  for (std::size_t i = 0; i < n; i += 4) {
    const __m128 inX = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(x0 + i), px), _mm_cmple_ps(px, _mm_loadu_ps(x1 + i)));
    const __m128 inY = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(y0 + i), py), _mm_cmple_ps(py, _mm_loadu_ps(y1 + i)));
    for (unsigned m = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(inX, inY))); m; m &= m - 1)
      out.push_back(static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(__builtin_ctz(m)));
  }
}
#endif

}  // namespace

void GraphicRaycaster::Candidates(Vector2 point) {
  candidates_.clear();
  const std::size_t n = x0_.size();
  const float *x0 = x0_.data(), *y0 = y0_.data(), *x1 = x1_.data(), *y1 = y1_.data();
#if defined(__x86_64__)
  if (cpu::HasAvx2()) HoldingAvx2(x0, y0, x1, y1, n, point, candidates_);
  else HoldingSse(x0, y0, x1, y1, n, point, candidates_);
#else
  for (std::size_t i = 0; i < n; ++i)
    if (x0[i] <= point.x && point.x <= x1[i] && y0[i] <= point.y && point.y <= y1[i])
      candidates_.push_back(static_cast<std::uint32_t>(i));
#endif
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
  if (screened) {
    Candidates(point);
  } else {
    candidates_.resize(graphics_.size());
    for (std::size_t i = 0; i < graphics_.size(); ++i) candidates_[i] = static_cast<std::uint32_t>(i);
  }
  // A filter may raycast again: the nested call fills a list of its own, and one that
  // gathered anew leaves indices this one checks.
  std::vector<std::uint32_t> hits = std::move(candidates_);
  for (const std::uint32_t i : hits) {
    if (i >= graphics_.size()) break;
    Graphic* g = graphics_[i];
    if (!g->IsActive() || !g->raycastTarget() || g->depth() < 0) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt || !RectTransform::ContainsScreenPoint(*rt, point, camera)) continue;
    Canvas* nearest = g->canvas();
    if (!answersFor(nearest) || !FiltersAccept(*g, point, camera)) continue;
    // Distance along the ray to the graphic's plane; behind the camera it cannot be hit.
    float distance = 0;
    if (camera) {
      const Vector3 normal = rt->rotation() * Vector3{0, 0, -1};
      const float facing = Vector3::Dot(ray.direction, normal);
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
  candidates_ = std::move(hits);
}

}  // namespace engine
