/*
 * Converts hole positions into the node's local space, writes them to the image's material and
 * keeps the values that the tap test reads. The circle and rectangle setters record mode and
 * sizes, then hand the position to SetCenter. Accepts later brings a tap into the same local space
 * and tests it according to the mode.
 */
#include "ui/GuideLayer.h"

#include <cmath>

#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"

namespace hostui {

void GuideLayer::Awake() {
  if (engine::Image* image = node()->GetComponent<engine::Image>()) m_guideMaterial = image->sharedMaterial();
}

void GuideLayer::SetFloat(const std::string& name, float v) {
  if (m_guideMaterial) m_guideMaterial->SetFloat(name, v);
}

engine::Vector2 GuideLayer::Local(float x, float y) const {
  const engine::Vector3 p = node()->transform()->InverseTransformPoint({x, y, 0});
  return {p.x, p.y};
}

// The centre is kept twice: the circle test reads centerPos, while Contains reads centerX and
// centerY, so both must change together.
void GuideLayer::SetCenter(float x, float y) {
  centerPos = Local(x, y);
  SetFloat("_CenterX", centerPos.x);
  SetFloat("_CenterY", centerPos.y);
  centerX = centerPos.x;
  centerY = centerPos.y;
}

void GuideLayer::SetCircleShape(float x, float y, float r) {
  shape = 0;
  SetFloat("_RoundMode", 0);
  SetFloat("_Radius", r);
  radius = r;
  SetCenter(x, y);
}

void GuideLayer::SetRectangleShape(float x, float y, float w, float h, float r) {
  shape = 1;
  SetFloat("_RoundMode", 1);
  SetFloat("_Width", w);
  SetFloat("_Height", h);
  SetFloat("_Radius", r);
  width = w;
  height = h;
  SetCenter(x, y);
}

void GuideLayer::SetMultiCircle(float x, float y, float r, float x2, float y2, float r2, float x3, float y3,
                                float r3) {
  shape = 2;
  SetFloat("_RoundMode", 2);
  const struct {
    float x, y, r;
    const char *radius, *cx, *cy;
  } circles[] = {{x, y, r, "_Radius", "_CenterX", "_CenterY"},
                 {x2, y2, r2, "_Radius2", "_CenterX2", "_CenterY2"},
                 {x3, y3, r3, "_Radius3", "_CenterX3", "_CenterY3"}};
  // centerPos serves as scratch here and ends at the third circle; Accepts does not read it in
  // this mode.
  for (const auto& c : circles) {
    centerPos = Local(c.x, c.y);
    SetFloat(c.radius, c.r);
    SetFloat(c.cx, centerPos.x);
    SetFloat(c.cy, centerPos.y);
  }
}

void GuideLayer::Reset() {
  for (const char* name : {"_CenterX", "_CenterY", "_Radius", "_Width", "_Height"}) SetFloat(name, 0);
  // With -1 Accepts takes every tap, whatever sizes the fields still hold. SetCenter alone does
  // not bring the hole back; a shape setter must run.
  shape = -1;
}

bool GuideLayer::Contains(engine::Vector2 p) const {
  const double x = p.x, y = p.y, cx = centerX, cy = centerY, hw = double(width) / 2, hh = double(height) / 2;
  return cx - hw <= x && x <= cx + hw && cy - hh <= y && y <= cy + hh;
}

bool GuideLayer::Accepts(engine::Vector2 sp, const engine::Camera* camera) const {
  const engine::Vector3 world = camera ? camera->ScreenToWorldPoint({sp.x, sp.y, 0}) : engine::Vector3{sp.x, sp.y, 0};
  const engine::Vector3 p = node()->transform()->InverseTransformPoint(world);
  const engine::Vector2 local{p.x, p.y};
  switch (shape) {
    case 1: return !Contains(local);
    // True keeps the tap on the overlay: with radius 100, distance 99 passes through and distance
    // 100 is taken.
    case 0: return std::hypot(double(local.x) - centerPos.x, double(local.y) - centerPos.y) >= radius;
    default: return true;
  }
}

}  // namespace hostui
