#pragma once
// GuideLayer: drives a guide overlay with a hole. It hands the hole's shape to the material of
// the overlay's UI image ("_RoundMode", "_CenterX", "_CenterY", "_Radius", "_Width",
// "_Height" and the second and third circles' values), and as the raycast filter of its node
// lets taps through strictly inside a circle or on and inside a rectangle, so the control under
// the hole can be pressed. No hole and the three-circle mode take every tap. Without an event
// camera the screen point is used as the world point (an overlay canvas); without an image or
// material only the material writes are skipped. Main thread only.

#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {
class Material;
}

namespace hostui {

class GuideLayer : public engine::Behaviour, public engine::RaycastFilter {
 public:
  engine::Vector2 centerPos;
  float radius = 0;
  float centerX = 0, centerY = 0;
  float width = 0, height = 0;
  int shape = -1;  // -1 none, 0 circle, 1 rectangle, 2 three circles

  void SetCircleShape(float x, float y, float r);
  void SetRectangleShape(float x, float y, float w, float h, float r);
  void SetMultiCircle(float x, float y, float r, float x2, float y2, float r2, float x3, float y3, float r3);
  void SetCenter(float x, float y);
  void Reset();
  // The rectangle test in local space, edges inside.
  bool Contains(engine::Vector2 local) const;
  bool Accepts(engine::Vector2 screenPoint, const engine::Camera* camera) const override;

  engine::Material* guideMaterial() const { return m_guideMaterial.get(); }

 protected:
  void Awake() override;

 private:
  void SetFloat(const std::string& name, float v);
  engine::Vector2 Local(float x, float y) const;

  std::shared_ptr<engine::Material> m_guideMaterial;
};

// IgnoreRaycast: the UI graphics of its node never take the pointer.
class IgnoreRaycast : public engine::Behaviour, public engine::RaycastFilter {
 public:
  bool Accepts(engine::Vector2, const engine::Camera*) const override { return false; }
};

}  // namespace hostui
