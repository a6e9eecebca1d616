#pragma once
// Raycaster: what the event system asks for the nodes under a pointer. Each enabled one is
// listed while it is active; the event system merges their answers front to back.
// Main thread only.

#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/EventData.h"

namespace engine {

class Raycaster : public Behaviour {
 public:
  // Appends the hits of this raycaster at the pointer's position, in no particular order.
  virtual void Raycast(const PointerData& pointer, std::vector<RaycastResult>& out) = 0;
  // The camera its hits are seen through; null for an overlay canvas.
  virtual Camera* eventCamera() const { return nullptr; }

  // The active raycasters in the order they were enabled.
  static std::vector<Raycaster*> All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Front-to-back order of hits: sorting layer, then sorting order, then the canvas's place in
// the draw order, then depth (higher first each), then distance (nearer first), then each
// raycaster's own order.
bool HitInFront(const RaycastResult& a, const RaycastResult& b);

}  // namespace engine
