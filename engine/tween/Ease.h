#pragma once
// Ease curves of the tweening library, by code: 0 the default (out-quadratic), 1 linear; then
// Robert Penner's families, each as in, out, in-out: 2–4 sine, 5–7 quadratic, 8–10 cubic,
// 11–13 quartic, 14–16 quintic, 17–19 exponential, 20–22 circular, 23–25 elastic (period 0.3,
// in-out 0.45), 26–28 back (overshoot 1.70158, in-out 1.70158 × 1.525), 29–31 bounce; 32–35
// the flash eases. Any other code is linear. Every curve gives 0 at t = 0 and 1 at t = 1
// (exponential included: its published form misses both ends by 2^-10, so the ends are pinned).
//
// Flash eases: the value swings kFlashSwings times (an odd number) between 0 and 1, like a
// light blinking on and off, and rests at 1. 32 spaces the swings evenly; 33 (in) crowds them
// towards the end (time warped by t²), 34 (out) towards the start (1 − (1 − t)²), 35 (in-out)
// towards both ends (the in-out quadratic warp). Plain values; safe on any thread.

namespace engine::tween {

enum class Ease : int {
  kUnset = 0, kLinear = 1,
  kInSine, kOutSine, kInOutSine,
  kInQuad, kOutQuad, kInOutQuad,
  kInCubic, kOutCubic, kInOutCubic,
  kInQuart, kOutQuart, kInOutQuart,
  kInQuint, kOutQuint, kInOutQuint,
  kInExpo, kOutExpo, kInOutExpo,
  kInCirc, kOutCirc, kInOutCirc,
  kInElastic, kOutElastic, kInOutElastic,
  kInBack, kOutBack, kInOutBack,
  kInBounce, kOutBounce, kInOutBounce,
  kFlash, kInFlash, kOutFlash, kInOutFlash,
};

inline constexpr int kDefaultEase = static_cast<int>(Ease::kOutQuad);
inline constexpr int kLastEase = static_cast<int>(Ease::kInOutFlash);
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr int kFlashSwings = 3;

// The eased progress for t in [0, 1] (t outside is clamped).
float EaseValue(int code, float t);

}  // namespace engine::tween
