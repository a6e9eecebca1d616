#pragma once
// GravityEffect: a tilt parallax. Each frame the accelerometer's x and y (in g) are smoothed
// towards the reading (a share `smooth` of the difference per frame, differences up to the
// dead band ignored), x held to ±0.3 g and y to ±0.2 g of the start tilt, and the node is moved
// from its start position by rangeWidth at full x tilt and rangeHeight per 0.15 g of y.
// Main thread only.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace hostcore {

class GravityEffect : public engine::Behaviour {
 public:
  float smooth = 0.3f;
  float rangeWidth = 0;
  float rangeHeight = 0;
  bool isReverseX = false;
  bool isReverseY = false;

  engine::Handle<engine::Transform> _target;
  float _currAccelX = 0;
  float _currAccelY = 0;
  float _baseAccelY = 0;
  float _ignoreAccel = 0.01f;
  engine::Vector3 _basePosition;
  engine::Vector3 _position;

  static void DeclareFields();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace hostcore
