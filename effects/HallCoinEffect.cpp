/*
 * Sends a stream of coins from one node to another and reports the first arrival to the script.
 * ActiveEffect stores the request and starts a routine that creates the coins one by one; each
 * coin's Hall_CoinMotion does the flying.
 */
#include "effects/HallCoinEffect.h"

#include "effects/Hall_CoinMotion.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"

namespace hostcore {

void HallCoinEffect::ActiveEffect(int count, float interval, script::LuaFunction callback) {
  engine::Transform* from = baseNode.Get(*this);
  engine::Transform* to = aimNode.Get(*this);
  if (!coinPrefab || !from || !to) {
    engine::Log::Error("HallCoinEffect on '" + node()->name() + "': coinPrefab, baseNode and aimNode must be set");
    return;
  }
  // Coins are created under this node, so both ends are converted to its local space, once per
  // request.
  basePos = transform()->InverseTransformPoint(from->position());
  aimPos = transform()->InverseTransformPoint(to->position());
  _coinNum = count;
  _createDelta = interval;
  _callBack = std::move(callback);
  _isFirst = true;
  StartRoutine(CoCreateCoin());
}

engine::Routine HallCoinEffect::CoCreateCoin() {
  for (;;) {
    if (_coinNum <= 0) co_return;
    // The wait comes before each coin: 3 coins at 0.1 s appear at about 0.1, 0.2 and 0.3 s.
    co_await engine::WaitSeconds{_createDelta};
    CreateCoin();
    --_coinNum;
  }
}

void HallCoinEffect::CreateCoin() {
  if (!coinPrefab) return;
  engine::Node* coin = coinPrefab->Instantiate(node());
  if (!coin) return;
  auto* motion = coin->GetComponent<Hall_CoinMotion>();
  if (!motion) {
    engine::Log::Error("HallCoinEffect on '" + node()->name() + "': the coin '" + coin->name() + "' has no Hall_CoinMotion");
    engine::Object::Destroy(coin);
    return;
  }
  std::function<void()> arrived = [] {};
  // Cleared only once a usable coin exists, so a failed one leaves the callback to the next.
  if (_isFirst) {
    _isFirst = false;
    arrived = [self = engine::Handle<HallCoinEffect>(this)] {
      if (HallCoinEffect* e = self.get()) e->OnFirstArrived();
    };
  }
  motion->Init(basePos, aimPos, std::move(arrived));
}

void HallCoinEffect::OnFirstArrived() {
  if (!_callBack) return;
  // Moved out before the call, so a callback that starts a new effect can store its own function
  // without losing it.
  script::LuaFunction fn = std::move(_callBack);
  _callBack = {};
  fn.Call();
}

void HallCoinEffect::DeclareFields() {
  engine::Reflection::Declare<HallCoinEffect>("HallCoinEffect")
      .Field("coinPrefab", &HallCoinEffect::coinPrefab)
      .Field("baseNode", &HallCoinEffect::baseNode)
      .Field("aimNode", &HallCoinEffect::aimNode);
}

}  // namespace hostcore
