#pragma once
// Hall_EaseFunc: the coin bursts' easing formulas, of t in 0..1 (not clamped). BackEaseOut
// overshoots 1 before settling; BackEaseIn first dips below 0. QuadEaseIn is the cube and the
// elastic decay 2^(-8t), as the bursts have always had them. Safe on any thread.

namespace hostcore {

struct Hall_EaseFunc {
  static float BackEaseOut(float t);
  static float BackEaseIn(float t);
  static float ElasticEaseOut(float t);
  static float QuadEaseOut(float t);
  static float QuadEaseIn(float t);
  static float ExpoEaseOut(float t);
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
};

}  // namespace hostcore
