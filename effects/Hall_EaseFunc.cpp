/*
 * Computes stateless easing curves that turn progress t into a blend factor.
 */
#include "effects/Hall_EaseFunc.h"

#include <cmath>
#include <numbers>

namespace hostcore {

// At t = 0.5 this gives about 1.088, an overshoot of 9 percent.
float Hall_EaseFunc::BackEaseOut(float t) {
  const float u = t - 1;
  return u * u * (2.70158f * u + 1.70158f) + 1;
}

float Hall_EaseFunc::BackEaseIn(float t) { return t * t * (2.70158f * t - 1.70158f); }

float Hall_EaseFunc::ElasticEaseOut(float t) {
  // At t = 1 the formula alone would give about 1.002.
  if (t == 0 || t == 1) return t;
  return std::exp2(-8 * t) * std::sin(2 * std::numbers::pi_v<float> * (t - 0.075f) / 0.3f) + 1;
}

float Hall_EaseFunc::QuadEaseOut(float t) { return t * (2 - t); }
float Hall_EaseFunc::QuadEaseIn(float t) { return t * t * t; }
float Hall_EaseFunc::ExpoEaseOut(float t) { return t == 1 ? 1 : 1 - std::exp2(-10 * t); }

}  // namespace hostcore
