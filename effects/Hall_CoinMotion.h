#pragma once
// Hall_CoinMotion: one coin of a burst: it springs out (BackEaseOut) from its start to a point
// drawn on the upper half circle around it, then flies (BackEaseIn) to the target, scaling
// from _scale1 to _scale2 to _scale3, calls its callback once on arrival and is destroyed.
// Each phase lasts 1 / its speed of game time, whatever the distance. Main thread only.

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace hostcore {

class Hall_CoinMotion : public engine::Behaviour {
 public:
  engine::Vector3 _scale1{1, 1, 1};
  engine::Vector3 _scale2{1, 1, 1};
  engine::Vector3 _scale3{1, 1, 1};
  float _expandSpeed = 1;
  float _expandLenghtMin = 0;
  float _expandLenghtMax = 0;
  float _moveSpeed = 1;

  engine::Vector3 _basePos;
  engine::Vector3 _aimPos;
  float _t = 0;
  bool _expand = false;
  engine::Vector3 _curAimPos;
  engine::Vector3 _curAimPos2;
  std::function<void()> _callBack;

  // Starts the spread at `start`; the angle (whole degrees 0..179) and distance come from the
  // engine's random service.
  void Init(engine::Vector3 start, engine::Vector3 target, std::function<void()> callback);
  static void DeclareFields();

 protected:
  void Update() override;

 private:
  bool started_ = false;
};

}  // namespace hostcore
