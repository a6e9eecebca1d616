#pragma once
// SortLayerReset: keeps its node's canvas at the sorting order `InitOrder`. The first frame
// applies it (adding a canvas with override sorting and a graphic raycaster when the node has
// no canvas); later frames apply it again only when a script changed `InitOrder`. Main thread
// only.

#include "engine/Behaviour.h"

namespace hostui {

class SortLayerReset : public engine::Behaviour {
 public:
  int InitOrder = 0;

  // InitOrder and the applied order become `order`; an existing canvas keeps its override
  // switch.
  void ResetSortLayer(int order);
  int lastOrder() const { return _lastOrder; }

 protected:
  void Start() override { ResetSortLayer(InitOrder); }
  void Update() override {
    if (InitOrder != _lastOrder) ResetSortLayer(InitOrder);
  }

 private:
  int _lastOrder = 0;
};

}  // namespace hostui
