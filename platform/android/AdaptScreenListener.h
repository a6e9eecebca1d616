#pragma once
// AdaptScreenListener: narrows its node's rectangle on screens wider than 1791:828 and
// raises OnAdaptScreenListener with the amount (0 when it does not narrow), on the first
// frame and after each change of the screen size. A screen of width or height 0 is not
// adapted to. Main thread only.

#include "engine/Behaviour.h"

namespace hostcore {

class AdaptScreenListener : public engine::Behaviour {
 public:
  AdaptScreenListener();

  float DESIGN_WIDTH = 1136;
  float DESIGN_HEIGHT = 640;
  static constexpr float SPECIAL_WIDHT = 1791;
  static constexpr float SPRECAL_HEIGHT = 828;
  static constexpr float DELTA_PIXEL = 90;

  float _limitScsle = 0;
  float _screenWidth = 0;
  float _screenHeight = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Adapt();
};

}  // namespace hostcore
