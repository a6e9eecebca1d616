/*
 * Maps an ease code and a progress to an eased progress with one switch over closed formulas,
 * holding no state. The ends are settled before the switch, so the formulas only see t strictly
 * between 0 and 1. The bounce and flash cases share helpers: bounce-in and in-out are mirrored or
 * halved from the out curve, and the flash eases pass a warped time to one wave.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four parabolas, each shifted to its own centre and raised so that neighbours meet at 1. The
// first ends at t = 1/d, where n/d² = 1; the second is 0.25 + 0.75 = 1 at both its edges and dips
// to 0.75 between them.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// A triangle wave of kFlashSwings legs over warped time: 0 → 1 → 0 → 1 for three swings.
float Flash(float warped) {
  const float s = warped * kFlashSwings;
  const int leg = static_cast<int>(std::floor(s));
  if (leg >= kFlashSwings) return 1;
  const float frac = s - static_cast<float>(leg);
  // Even legs rise and odd legs fall: 0.4 gives s = 1.2, leg 1, and a value of 0.8. The swing
  // count must be odd for the last leg to rise to 1.
  return (leg % 2 == 0) ? frac : 1 - frac;
}

float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

}  // namespace

float EaseValue(int code, float t) {
  // Written as a negation so that NaN also gives 0 instead of reaching the formulas.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (static_cast<Ease>(code)) {
    case Ease::kUnset:
    case Ease::kOutQuad: return t * (2 - t);
    case Ease::kInSine: return 1 - std::cos(t * kPi / 2);
    case Ease::kOutSine: return std::sin(t * kPi / 2);
    case Ease::kInOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::kInQuad: return t * t;
    case Ease::kInOutQuad: return InOutQuad(t);
    case Ease::kInCubic: return t * t * t;
    case Ease::kOutCubic: { const float u = t - 1; return u * u * u + 1; }
    // The second half is the first turned about the midpoint, with -2t + 2 as twice the time left:
    // t = 0.75 gives 1 - 0.125/2 = 0.9375. The other power in-outs follow the same pattern.
    case Ease::kInOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::kInQuart: return t * t * t * t;
    case Ease::kOutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::kInOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::kInQuint: return t * t * t * t * t;
    case Ease::kOutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::kInOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::kInExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::kOutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::kInOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::kInCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::kOutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::kInOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::kInElastic: {
      constexpr float c = 2 * kPi / 3;  // period 0.3
      // The phase of 10.75 puts the sine at -1 when t = 1, so the curve meets its end value; 0.75
      // does the same for the out curve at t = 0, and 11.125 makes the in-out halves meet at 0.5.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
    }
    case Ease::kOutElastic: {
      constexpr float c = 2 * kPi / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
    }
    case Ease::kInOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;  // period 0.45
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    // Leaves the range 0 to 1: at t = 0.5 this is about -0.088, so callers must accept values past
    // either end.
    case Ease::kInBack: return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
    case Ease::kOutBack: {
      const float u = t - 1;
      return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::kInOutBack: {
      constexpr float c = kBackOvershoot * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::kInBounce: return 1 - OutBounce(1 - t);
    case Ease::kOutBounce: return OutBounce(t);
    case Ease::kInOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::kFlash: return Flash(t);
    case Ease::kInFlash: return Flash(t * t);
    case Ease::kOutFlash: return Flash(1 - (1 - t) * (1 - t));
    case Ease::kInOutFlash: return Flash(InOutQuad(t));
    case Ease::kLinear:
    default: return t;
  }
}

}  // namespace engine::tween
