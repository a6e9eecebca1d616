#pragma once
// HallCoinEffect: the lobby's coin burst. ActiveEffect takes the start and target (baseNode's
// and aimNode's world positions in this node's space) and makes `count` coins under this node,
// one per interval of game time, each driven by its Hall_CoinMotion; the script function is
// called once, when the burst's first coin arrives. A burst started while one runs shares its
// counter. Missing references log an error and start nothing; a coin copy without a
// Hall_CoinMotion is destroyed with an error line. A copy with its own constants derives
// from both classes (a derived coin motion is found as a Hall_CoinMotion). Main thread only.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/NodeTemplate.h"
#include "engine/Routine.h"
#include "engine/ui/NodeRef.h"
#include "script_runtime/LuaFunction.h"

namespace engine {
class Transform;
}

namespace hostcore {

class Hall_CoinMotion;

class HallCoinEffect : public engine::Behaviour {
 public:
  std::shared_ptr<engine::NodeTemplate> coinPrefab;
  engine::ComponentRef<engine::Transform> baseNode;
  engine::ComponentRef<engine::Transform> aimNode;
  int _coinNum = 0;
  float _createDelta = 0;
  script::LuaFunction _callBack;
  engine::Vector3 basePos;
  engine::Vector3 aimPos;
  bool _isFirst = false;

  void ActiveEffect(int count, float interval, script::LuaFunction callback);
  void CreateCoin();
  static void DeclareFields();

 private:
  engine::Routine CoCreateCoin();
  void OnFirstArrived();
};

}  // namespace hostcore
