/*
 * Turns a pointer position into a ray through the camera on the same node and appends one result
 * for each live collider the ray meets. Both raycasts start with PointerRay, and nothing is
 * appended when it refuses. After it succeeds the camera is known to exist, which is why the mask
 * lines use eventCamera() without a check.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"

namespace engine {
namespace {

RaycastResult Result(Node* node, float distance, Vector3 world, Vector2 screen) {
  RaycastResult r;
  r.node = node;
  r.distance = distance;
  r.worldPosition = world;
  r.screenPosition = screen;
  r.renderOrder = -1;  // behind every canvas of the same sorting order
  return r;
}

}  // namespace

void PhysicsRaycaster::AddRequiredComponents(Node& node) {
  if (!node.GetComponent<Camera>()) node.AddComponent<Camera>();
}

Camera* PhysicsRaycaster::eventCamera() const { return node()->GetComponent<Camera>(); }

// `ray` and `length` are meaningful only when this returns true. Near 1 and far 101 give a length
// of 100; equal planes give 0 and are refused.
bool PhysicsRaycaster::PointerRay(const PointerData& pointer, Ray& ray, float& length) const {
  Camera* camera = eventCamera();
  if (!camera || !camera->isActiveAndEnabled() || !camera->pixelRect().Contains(pointer.position)) return false;
  ray = camera->ScreenPointToRay(pointer.position);
  length = camera->farClipPlane() - camera->nearClipPlane();
  return length > 0;
}

void PhysicsRaycaster::Raycast(const PointerData& pointer, std::vector<RaycastResult>& out) {
  Ray ray;
  float length = 0;
  if (!PointerRay(pointer, ray, length)) return;
  // A layer must be in both masks. As the mask is passed explicitly, the queries' default, which
  // leaves out layer 2, does not apply here.
  const int mask = eventCamera()->cullingMask() & eventMask;
  for (const RaycastHit& h : Physics::RaycastAll(ray, length, mask))
    if (Collider* c = h.collider.get())
      out.push_back(Result(c->node(), h.distance, h.point, pointer.position));
}

// A 2D hit carries only x and y, so the world position is taken from the ray at the hit's
// distance, which also supplies z.
void Physics2DRaycaster::Raycast(const PointerData& pointer, std::vector<RaycastResult>& out) {
  Ray ray;
  float length = 0;
  if (!PointerRay(pointer, ray, length)) return;
  const int mask = eventCamera()->cullingMask() & eventMask;
  for (const RaycastHit2D& h : Physics2D::GetRayIntersectionAll(ray, length, mask))
    if (Collider2D* c = h.collider.get())
      out.push_back(Result(c->node(), h.distance, ray.GetPoint(h.distance),
                           pointer.position));
}

}  // namespace engine
