#include "startup/FadeGraphic.h"

#include <algorithm>

#include "engine/Time.h"

namespace hostcore {

void FadeGraphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  if (duration <= 0) {
    color.a = alpha;
    fading_ = false;
    return;
  }
  from_ = color.a;
  to_ = alpha;
  duration_ = duration;
  elapsed_ = 0;
  unscaled_ = ignoreTimeScale;
  fading_ = true;
}

void FadeGraphic::Update() {
  if (!fading_) return;
  elapsed_ += unscaled_ ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  const float t = std::min(elapsed_ / duration_, 1.0f);
  color.a = t >= 1.0f ? to_ : from_ + (to_ - from_) * t;
  fading_ = t < 1.0f;
}

}  // namespace hostcore
