/*
 * Evaluates, edits and serialises gradients. Colour and alpha go through one shared key lookup, so
 * both kinds blend and hold their ends alike. After construction, keys change only through
 * SetKeys, which checks and sorts its own copies before it replaces the members; the lookup
 * depends on that order. The template codec ends in SetKeys too, so loaded data obeys the same
 * limits.
 */
#include "engine/ColorGradient.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Hold01(float t) { return t > 0 ? (t < 1 ? t : 1.0f) : 0.0f; }  // NaN fails both tests: 0

// The value of sorted keys at t: read from the key at or after t, blended with the one before
// it unless `fixed`.
template <class K, class V, class Get>
V KeyedValue(const std::vector<K>& keys, float t, bool fixed, V none, Get value) {
  if (keys.empty()) return none;
  // Finds the first key at or after t. With keys at 0.2 and 0.6, t = 0.3 finds the one at 0.6, s
  // is 0.25, and the result lies a quarter of the way from the first value to the second.
  auto next = std::find_if(keys.begin(), keys.end(), [t](const K& k) { return k.time >= t; });
  if (next == keys.end()) return value(keys.back());
  if (next == keys.begin() || fixed) return value(*next);
  const K& prev = *(next - 1);
  const float span = next->time - prev.time;
  if (!(span > 0)) return value(*next);
  const float s = (t - prev.time) / span;
  return value(prev) + (value(*next) - value(prev)) * s;
}

template <class K>
bool Prepare(std::vector<K>& keys) {
  if (keys.size() > ColorGradient::kMaxKeys) return false;
  for (K& k : keys) {
    // Tested before the clamp, which would turn an infinity or a NaN into an ordinary 0 or 1.
    if (!std::isfinite(k.time)) return false;
    k.time = Hold01(k.time);
  }
  // Two keys at one time make a hard step: with both at 0.5, t = 0.5 gives the first one's value
  // and anything just above starts from the second.
  std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
  return true;
}

}  // namespace

ColorGradient::ColorGradient()
    : colorKeys_{{Color::white(), 0}, {Color::white(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

float ColorGradient::EvaluateAlpha(float t) const {
  return KeyedValue(alphaKeys_, Hold01(t), mode_ == GradientMode::kFixed, 1.0f,
                    [](const GradientAlphaKey& k) { return k.alpha; });
}

Color ColorGradient::Evaluate(float t) const {
  t = Hold01(t);
  Color c = KeyedValue(colorKeys_, t, mode_ == GradientMode::kFixed, Color::white(),
                       [](const GradientColorKey& k) { return Color(k.color.r, k.color.g, k.color.b, 1); });
  // Replaces the constant 1 of the colour lookup; alpha keys have times of their own.
  c.a = EvaluateAlpha(t);
  return c;
}

bool ColorGradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  if (!Prepare(colorKeys) || !Prepare(alphaKeys)) return false;
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  return true;
}

namespace {

// Reads a key list of `width` numbers per key; false when it does not fit.
template <class K, class Make>
bool ReadKeys(const Json& list, std::size_t width, std::vector<K>& out, Make make) {
  if (!list.IsArray() || list.size() > ColorGradient::kMaxKeys) return false;
  out.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    float f[4] = {0, 0, 0, 0};
    if (!ReadNumbers(list[i], width, width, f)) return false;
    out.push_back(make(f));
  }
  return true;
}

}  // namespace

bool FieldCodec<ColorGradient>::From(const Json& j, ColorGradient& v, const AssetResolver&) {
  if (!j.IsObject()) return false;
  // Everything is read into locals and `v` changes only at the end, so a bad member leaves the
  // gradient as it was.
  std::vector<GradientColorKey> colors = v.colorKeys();
  std::vector<GradientAlphaKey> alphas = v.alphaKeys();
  GradientMode mode = v.mode();
  if (const Json& list = j["colorKeys"]; !list.IsNull() &&
      !ReadKeys(list, 4, colors, [](const float* f) { return GradientColorKey(Color(f[0], f[1], f[2]), f[3]); }))
    return false;
  if (const Json& list = j["alphaKeys"];
      !list.IsNull() && !ReadKeys(list, 2, alphas, [](const float* f) { return GradientAlphaKey(f[0], f[1]); }))
    return false;
  if (const Json& m = j["mode"]; !m.IsNull()) {
    // Exact comparison: 0.5 is refused here, where the cast below would make it 0.
    if (!m.IsNumber() || (m.AsNumber() != 0 && m.AsNumber() != 1)) return false;
    mode = static_cast<GradientMode>(static_cast<int>(m.AsNumber()));
  }
  if (!v.SetKeys(std::move(colors), std::move(alphas))) return false;
  v.SetMode(mode);
  return true;
}

Json FieldCodec<ColorGradient>::To(const ColorGradient& v) {
  Json colors = Json::Array();
  // Same number order as From reads.
  for (const GradientColorKey& k : v.colorKeys()) colors.Push(WriteNumbers({k.color.r, k.color.g, k.color.b, k.time}));
  Json alphas = Json::Array();
  for (const GradientAlphaKey& k : v.alphaKeys()) alphas.Push(WriteNumbers({k.alpha, k.time}));
  Json out = Json::Object();
  out.Set("colorKeys", std::move(colors));
  out.Set("alphaKeys", std::move(alphas));
  out.Set("mode", Json::Integer(static_cast<int>(v.mode())));
  return out;
}

}  // namespace engine
