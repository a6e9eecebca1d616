#pragma once
// UIParticleScale: shrinks the particle systems on and below its node, in the ratio of the
// screen aspect to the design aspect, on screens narrower than the design; applied at its first
// frame and in every frame that sees a new screen size. Copies with their own design size set
// `_designWidth` / `_designHeight`. A height of 0 (screen or design) skips the apply.
// ScaleData: one system's transform and its start scale. Main thread only.

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace hostcore {

struct ScaleData {
  engine::Handle<engine::Transform> transform;
  engine::Vector3 beginScale{1, 1, 1};
};

class UIParticleScale : public engine::Behaviour {
 public:
  float _designWidth = 1136;
  float _designHeight = 640;
  float LastScreenX = 0;
  float LastScreenY = 0;
  std::vector<ScaleData> scaleDatas;

  // The scale of every recorded system for the present screen.
  void Apply();
  static void DeclareFields();

 protected:
  void Awake() override;
  void Start() override { Apply(); }
  void Update() override;
};

}  // namespace hostcore
