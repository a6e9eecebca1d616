#pragma once
// RaycastFilter: a component that may refuse UI hits at a screen point on its node and the
// nodes below it (a mask outside its rect, a shaped button outside its shape).

#include "engine/Math.h"

namespace engine {

class Camera;

class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  // `camera` null for screen-space overlay.
  virtual bool Accepts(Vector2 screenPoint, const Camera* camera) const = 0;
};

}  // namespace engine
