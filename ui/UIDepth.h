#pragma once
// UIDepth: on its first frame, sets a sorting order on its node: with `isUI` on the node's
// canvas (added when missing) with override sorting, otherwise on every renderer of the node
// and its active children. Effects put one on what they spawn. Main thread only.

#include "engine/Behaviour.h"

namespace hostui {

class UIDepth : public engine::Behaviour {
 public:
  int order = 0;
  bool isUI = true;

  // Applies `order` now, as the first frame does.
  void Apply();

 protected:
  void Start() override { Apply(); }
};

}  // namespace hostui
