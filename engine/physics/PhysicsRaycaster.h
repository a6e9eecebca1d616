#pragma once
// The event system's raycasters for scene nodes with colliders, on a node with a Camera: the
// pointer's screen ray through that camera, up to its far plane, against the colliders of the
// camera's culling mask and `eventMask`. Hits name the collider's node and sort as the default
// sorting layer's order 0, behind the canvases of that order. Main thread only.

#include "engine/ui/Camera.h"
#include "engine/ui/Raycaster.h"

namespace engine {

class PhysicsRaycaster : public Raycaster {
 public:
  int eventMask = -1;
  void Raycast(const PointerData& pointer, std::vector<RaycastResult>& out) override;
  Camera* eventCamera() const override;

 protected:
  void AddRequiredComponents(Node& node) override;
  // The ray and its length, false when the pointer lies outside the camera.
  bool PointerRay(const PointerData& pointer, Ray& ray, float& length) const;
};

// The same for the 2D colliders, each met where the ray crosses its node's plane z.
class Physics2DRaycaster final : public PhysicsRaycaster {
 public:
  void Raycast(const PointerData& pointer, std::vector<RaycastResult>& out) override;
};

}  // namespace engine
