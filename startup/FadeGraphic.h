#pragma once
// FadeGraphic: a UI graphic reduced to what the splash needs, a colour whose alpha can be
// cross-faded over time. The engine has no UI graphics yet; when it grows them, the splash
// fades those instead. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace hostcore {

class FadeGraphic : public engine::Behaviour {
 public:
  engine::Color color = engine::Color::white();

  // Moves the alpha to `alpha` over `duration` seconds, of unscaled time when
  // `ignoreTimeScale`; a duration of 0 or less sets it at once.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  bool fading() const { return fading_; }

 protected:
  void Update() override;

 private:
  bool fading_ = false;
  bool unscaled_ = false;
  float from_ = 1, to_ = 1, duration_ = 0, elapsed_ = 0;
};

}  // namespace hostcore
