#pragma once
// ColorGradient: a colour over 0..1 made of colour keys (rgb at a time) and alpha keys (alpha
// at a time), at most kMaxKeys of each. Between keys the value blends linearly, or in fixed
// mode holds the value of the next key at or after t; before the first key it is the first
// key's, after the last the last's. t is held to 0..1 (NaN reads as 0). No colour key gives
// white, no alpha key opaque. Keys stay sorted by time (ties keep their given order). Plain
// value type; main thread only only because of the reflection codec's registry.
//
// Template form: {"colorKeys": [[r, g, b, time], ...], "alphaKeys": [[alpha, time], ...],
// "mode": 0 (blend) or 1 (fixed)}; a missing member keeps what the gradient had.

#include <cstddef>
#include <vector>

#include "engine/Math.h"
#include "engine/Reflection.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is not read: opacity comes from the alpha keys
  float time = 0;
  GradientColorKey() = default;
  GradientColorKey(Color c, float t) : color(c), time(t) {}
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  GradientAlphaKey() = default;
  GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
};

enum class GradientMode : int { kBlend = 0, kFixed = 1 };

class ColorGradient {
 public:
  static constexpr std::size_t kMaxKeys = 8;

  // White and opaque at both ends.
  ColorGradient();

  Color Evaluate(float t) const;
  // The alpha part of Evaluate alone.
  float EvaluateAlpha(float t) const;

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  // False, changing nothing, for more than kMaxKeys of either kind or a time that is not
  // finite; times outside 0..1 are held to it.
  bool SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  bool SetColorKeys(std::vector<GradientColorKey> keys) { return SetKeys(std::move(keys), alphaKeys_); }
  bool SetAlphaKeys(std::vector<GradientAlphaKey> keys) { return SetKeys(colorKeys_, std::move(keys)); }

  GradientMode mode() const { return mode_; }
  void SetMode(GradientMode m) { mode_ = m; }

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::kBlend;
};

template <>
struct FieldCodec<ColorGradient> {
  static bool From(const Json& j, ColorGradient& v, const AssetResolver&);
  static Json To(const ColorGradient& v);
};

}  // namespace engine
