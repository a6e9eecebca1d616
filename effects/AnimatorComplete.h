#pragma once
// AnimatorComplete: on the root of animator templates; its OnComplete, named so that clip
// events reach it, calls the callback the last play set. On enable it gives its node a
// canvas group that lets UI input through, unless the node has one. Main thread only.

#include <functional>

#include "engine/Behaviour.h"

namespace hostcore {

class AnimatorComplete : public engine::Behaviour {
 public:
  std::function<void()> onComplete;
  void OnComplete();
  static void Declare();  // the reflected kind and its OnComplete message

 protected:
  void OnEnable() override;
};

}  // namespace hostcore
