/*
 * Shifts a node with the device's tilt. Start records the rest position and the y tilt at that
 * moment, and Update smooths each new reading and places the node relative to that record.
 */
#include "effects/GravityEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"

namespace hostcore {

void GravityEffect::Start() {
  _target = transform();
  rangeWidth = std::max(rangeWidth, 0.0f);
  rangeHeight = std::max(rangeHeight, 0.0f);
  _position = _basePosition = transform()->localPosition();
  // y is measured from how the device is held at the start, whereas x is measured from level and
  // begins at 0.
  _currAccelY = _baseAccelY = engine::Input::acceleration().y;
}

void GravityEffect::Update() {
  engine::Transform* target = _target.get();
  if (!target) return;
  const engine::Vector3 a = engine::Input::acceleration();
  const float dx = a.x - _currAccelX;
  // With smooth 0.3, a difference of 0.1 moves the value by 0.03.
  if (std::fabs(dx) > _ignoreAccel) _currAccelX += smooth * dx;
  const float dy = a.y - _currAccelY;
  if (std::fabs(dy) > _ignoreAccel) _currAccelY += smooth * dy;
  _currAccelX = std::clamp(_currAccelX, -0.3f, 0.3f);
  _currAccelY = std::clamp(_currAccelY, _baseAccelY - 0.2f, _baseAccelY + 0.2f);
  float x = _currAccelX / 0.3f * rangeWidth;
  // At the 0.2 limit the shift is 4/3 of rangeHeight, so 30 gives 40.
  float y = rangeHeight * (_currAccelY - _baseAccelY) / 0.15f;
  if (isReverseX) x = -x;
  if (isReverseY) y = -y;
  // Computed from the rest position each time, so errors do not build up.
  _position = {_basePosition.x + x, _basePosition.y + y, _position.z};
  target->SetLocalPosition(_position);
}

void GravityEffect::DeclareFields() {
  engine::Reflection::Declare<GravityEffect>("GravityEffect")
      .Field("smooth", &GravityEffect::smooth)
      .Field("rangeWidth", &GravityEffect::rangeWidth)
      .Field("rangeHeight", &GravityEffect::rangeHeight)
      .Field("isReverseX", &GravityEffect::isReverseX)
      .Field("isReverseY", &GravityEffect::isReverseY);
}

}  // namespace hostcore
