#pragma once
// DelayDestroy: removes its node `Delay` seconds (scaled) after its first frame.
// Main thread only.

#include "engine/Behaviour.h"

namespace hostcore {

class DelayDestroy : public engine::Behaviour {
 public:
  float Delay = 0;

 protected:
  void Start() override;
};

}  // namespace hostcore
