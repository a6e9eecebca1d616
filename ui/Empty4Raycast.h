#pragma once
// Empty4Raycast: an invisible UI graphic (an empty mesh) that still takes the pointer over its
// rectangle like any graphic. Main thread only.

#include "engine/ui/Graphic.h"

namespace hostui {

class Empty4Raycast : public engine::MaskedGraphic {
 protected:
  void PopulateMesh(engine::MeshBuilder& mb) override { mb.Clear(); }
};

}  // namespace hostui
