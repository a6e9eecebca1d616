/*
 * Converts points between world, viewport and screen space, and keeps the list of enabled cameras.
 * World and viewport meet through HalfExtents, the half size of the view at a depth; viewport and
 * screen meet through pixelRect; the remaining conversions and the rays chain these steps.
 * OnEnable and OnDisable maintain the shared list that main and allCameras read.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/LiveList.h"
#include "engine/ui/RenderTexture.h"

namespace engine {

namespace {
LiveList<Camera>& Enabled() {
  static LiveList<Camera> list;
  return list;
}
// A zero or non-finite divisor gives 0, so a perspective point at depth 0 maps to the viewport
// centre and an empty pixel rect yields no infinities.
float SafeDiv(float a, float b) { return b == 0 || !std::isfinite(b) ? 0.0f : a / b; }
}  // namespace

Rect Camera::pixelRect() const {
  const float w = target_ ? float(target_->width()) : float(Screen::width());
  const float h = target_ ? float(target_->height()) : float(Screen::height());
  return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

int Camera::pixelWidth() const { return int(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return int(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// With a 60 degree field of view, z = 10 gives 10 * tan(30 degrees), about 5.77, as the half
// height; an orthographic view ignores z.
Vector2 Camera::HalfExtents(float z) const {
  const float h = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * kDeg2Rad) * z;
  return {h * aspect(), h};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  // Undoes the position, then the rotation; the node's scale plays no part, and a negative c.z
  // means the point lies behind the camera.
  const Vector3 c = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
  const Vector2 half = HalfExtents(c.z);
  return {0.5f + SafeDiv(c.x, 2 * half.x), 0.5f + SafeDiv(c.y, 2 * half.y), c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Vector2 half = HalfExtents(v.z);
  const Vector3 c{(v.x - 0.5f) * 2 * half.x, (v.y - 0.5f) * 2 * half.y, v.z};
  return transform()->position() + transform()->rotation() * c;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const Rect r = pixelRect();
  return {SafeDiv(s.x - r.x, r.width), SafeDiv(s.y - r.y, r.height), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 v) const {
  const Vector3 onNear = ViewportToWorldPoint({v.x, v.y, near_});
  if (orthographic_) return {onNear, transform()->forward()};
  Vector3 dir = (onNear - transform()->position()).normalized();
  // A near distance of 0 puts the point on the camera itself, leaving no direction to normalize,
  // so forward stands in.
  if (dir.sqrMagnitude() == 0) dir = transform()->forward();
  return {onNear, dir};
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
  const Vector3 v = ScreenToViewportPoint({s.x, s.y, 0});
  return ViewportPointToRay({v.x, v.y});
}

void Camera::OnEnable() { Enabled().Add(this); }
void Camera::OnDisable() { Enabled().Remove(this); }

Camera* Camera::main() {
  for (const auto& h : Enabled().items())
    if (Camera* c = h.get(); c && c->isActiveAndEnabled() && c->node()->CompareTag(kMainTag)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const auto& h : Enabled().items())
    if (Camera* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

}  // namespace engine
