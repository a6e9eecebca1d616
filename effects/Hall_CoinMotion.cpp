/*
 * Moves a coin through two eased legs that share one clock, _t, and one leg start, _basePos. Init
 * fills this state and sets started_, without which Update does nothing. When the first leg's
 * clock reaches 1, Update makes the spread point the new start and rewinds _t; when the second one
 * does, it fires the callback and destroys the node.
 */
#include "effects/Hall_CoinMotion.h"

#include <cmath>

#include "effects/Hall_EaseFunc.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Reflection.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace hostcore {

void Hall_CoinMotion::Init(engine::Vector3 start, engine::Vector3 target, std::function<void()> callback) {
  transform()->SetLocalPosition(start);
  _basePos = start;
  _aimPos = target;
  _callBack = std::move(callback);
  _expand = false;
  const int degrees = engine::Random::Range(0, 180);
  const float length = engine::Random::Range(_expandLenghtMin, _expandLenghtMax);
  const float radians = static_cast<float>(degrees) * engine::kDeg2Rad;
  // A start of (10, 20) with 90 degrees and length 50 gives about (10, 70). The z is 0 whatever
  // the start's z was.
  _curAimPos = {start.x + length * std::cos(radians), start.y + length * std::sin(radians), 0};
  _t = 0;
  started_ = true;
}

void Hall_CoinMotion::Update() {
  if (!started_) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();
  if (!_expand) {
    _t += dt * _expandSpeed;
    if (_t >= 1) {
      _expand = true;
      _basePos = _curAimPos;
      _curAimPos2 = _aimPos;
      _t = 0;
      // Time beyond 1 is dropped and nothing moves in this frame; the flight begins with the next
      // Update.
      return;
    }
    const float e = Hall_EaseFunc::BackEaseOut(_t);
    t->SetLocalScale(_scale1 + (_scale2 - _scale1) * e);
    t->SetLocalPosition(_basePos + (_curAimPos - _basePos) * e);
    return;
  }
  _t += dt * _moveSpeed;
  if (_t >= 1) {
    _t = 1;
    // The member is emptied before the call, so the callback cannot fire twice. A moved-from
    // std::function has an unspecified state, hence the explicit nullptr.
    if (auto cb = std::move(_callBack)) {
      _callBack = nullptr;
      cb();
    }
    engine::Object::Destroy(node());
    started_ = false;
    return;
  }
  const float e = Hall_EaseFunc::BackEaseIn(_t);
  t->SetLocalScale(_scale2 + (_scale3 - _scale2) * e);
  t->SetLocalPosition(_basePos + (_curAimPos2 - _basePos) * e);
}

void Hall_CoinMotion::DeclareFields() {
  engine::Reflection::Declare<Hall_CoinMotion>("Hall_CoinMotion")
      .Field("_scale1", &Hall_CoinMotion::_scale1)
      .Field("_scale2", &Hall_CoinMotion::_scale2)
      .Field("_scale3", &Hall_CoinMotion::_scale3)
      .Field("_expandSpeed", &Hall_CoinMotion::_expandSpeed)
      .Field("_expandLenghtMin", &Hall_CoinMotion::_expandLenghtMin)
      .Field("_expandLenghtMax", &Hall_CoinMotion::_expandLenghtMax)
      .Field("_moveSpeed", &Hall_CoinMotion::_moveSpeed);
}

}  // namespace hostcore
