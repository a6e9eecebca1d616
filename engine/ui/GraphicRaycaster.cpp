#include "engine/ui/GraphicRaycaster.h"

#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The raycaster that answers for graphics of `c`: the first canvas at or above it that has
// one.
const GraphicRaycaster* RaycasterFor(Canvas* c) {
  for (Node* n = c ? c->node() : nullptr; n; n = n->parent()) {
    Canvas* k = n->GetComponent<Canvas>();
    if (!k || !k->isActiveAndEnabled()) continue;
    if (auto* r = n->GetComponent<GraphicRaycaster>(); r && r->isActiveAndEnabled()) return r;
  }
  return nullptr;
}

}  // namespace

void GraphicRaycaster::AddRequiredComponents(Node& node) {
  if (!node.GetComponent<Canvas>()) node.AddComponent<Canvas>();
}

Canvas* GraphicRaycaster::canvas() const { return node()->GetComponent<Canvas>(); }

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
  bool groupsCount = true;
  for (const Node* n = g.node(); n; n = n->parent()) {
    bool stop = false;
    for (Component* c : n->components()) {
      auto* b = dynamic_cast<Behaviour*>(c);
      if (b && !b->isActiveAndEnabled()) continue;
      if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->overrideSorting()) stop = true;
      if (auto* group = dynamic_cast<CanvasGroup*>(c); group && groupsCount) {
        if (!group->blocksRaycasts()) return false;
        if (group->ignoreParentGroups()) groupsCount = false;
      }
      if (auto* filter = dynamic_cast<RaycastFilter*>(c); filter && !filter->Accepts(point, camera)) return false;
    }
    if (stop) break;
  }
  return true;
}

void GraphicRaycaster::Raycast(const PointerData& pointer, std::vector<RaycastResult>& out) {
  Canvas* own = canvas();
  if (!own || !own->isActiveAndEnabled()) return;
  Camera* camera = eventCamera();
  const Vector2 point = pointer.position;
  if (camera && !camera->pixelRect().Contains(point)) return;
  const Ray ray = camera ? camera->ScreenPointToRay(point) : Ray{{point.x, point.y, -1}, {0, 0, 1}};
  // Whose graphics a canvas's are, asked once per canvas.
  std::vector<std::pair<Canvas*, bool>> owners;
  const auto answersFor = [&owners, this](Canvas* c) {
    for (const auto& [k, mine] : owners)
      if (k == c) return mine;
    const bool mine = RaycasterFor(c) == this;
    owners.emplace_back(c, mine);
    return mine;
  };
  for (Graphic* g : own->node()->GetComponentsInChildren<Graphic>()) {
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
