/*
 * Evaluates and edits a keyed curve and converts it to and from Json. SetKeys and AddKey leave the
 * keys finite and strictly increasing in time, which the binary searches and the division in
 * Hermite rely on. Evaluate first brings an outside time into the key range through Wrap, then
 * interpolates between the two neighbouring keys. MoveKey reinserts through AddKey, and decoding
 * goes through SetKeys, so both keep that order.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Needs b.time > a.time. Tangents are per unit of time while s runs from 0 to 1, hence the factor
// dt. From (0, 0) to (1, 1) with zero tangents, t = 0.25 gives 0.15625.
float Hermite(const CurveKey& a, const CurveKey& b, float t) {
  const float dt = b.time - a.time;
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Maps a time outside [start, end] back inside by the wrap mode.
float Wrap(float t, float start, float end, CurveWrap mode) {
  const float span = end - start;
  if (mode == CurveWrap::kHold || span <= 0) return std::clamp(t, start, end);
  const float u = t - start;
  // floor rounds towards minus infinity, so times before the start work too: on [0, 2], -0.5
  // becomes 1.5.
  if (mode == CurveWrap::kLoop) return start + (u - span * std::floor(u / span));
  const float period = 2 * span;
  float p = u - period * std::floor(u / period);
  // The second half of a period runs backwards: on [0, 2], 2.5 becomes 4 - 2.5 = 1.5.
  if (p > span) p = period - p;
  return start + p;
}

bool SameTime(const CurveKey& a, const CurveKey& b) { return a.time == b.time; }

}  // namespace

AnimationCurve AnimationCurve::EaseInOut01() { return AnimationCurve({CurveKey(0, 0), CurveKey(1, 1)}); }

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<CurveKey> keys) {
  // Non-finite times cannot be ordered; such keys are dropped, and of two keys at one time
  // the first given is kept.
  std::erase_if(keys, [](const CurveKey& k) { return !std::isfinite(k.time); });
  std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  // unique compares neighbours only, so the sort must come first; its stability keeps the first
  // given key in front.
  keys.erase(std::unique(keys.begin(), keys.end(), SameTime), keys.end());
  keys_ = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  const float start = keys_.front().time, end = keys_.back().time;
  // An infinite time wraps to no place in particular; it holds the end it lies beyond.
  if (std::isinf(time)) return time < 0 ? keys_.front().value : keys_.back().value;
  // A time exactly at the end is not wrapped: looping over [0, 1], time 1 gives the last key's
  // value, time 2 the first's.
  if (time < start) time = Wrap(time, start, end, pre_);
  else if (time > end) time = Wrap(time, start, end, post_);
  // Negated so that a NaN out of Wrap also ends here. Past the next check, start < time < end, so
  // `right` has a key on both sides.
  if (!(time > start)) return keys_.front().value;
  if (time >= end) return keys_.back().value;
  auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const CurveKey& k) { return t < k.time; });
  return Hermite(*(right - 1), *right, time);
}

int AnimationCurve::AddKey(const CurveKey& key) {
  if (!std::isfinite(key.time)) return -1;
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const CurveKey& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto placed = keys_.insert(at, key);
  return static_cast<int>(placed - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const CurveKey& key) {
  if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
  // Checked before the erase, since a refusal by AddKey afterwards would lose the key.
  for (int i = 0; i < length(); ++i)
    if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
  keys_.erase(keys_.begin() + index);
  return AddKey(key);
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

namespace {

bool ReadWrap(const Json& j, CurveWrap& out) {
  if (j.IsNull()) return true;
  if (!j.IsNumber()) return false;
  const double d = j.AsNumber();
  // Fractions and unknown modes are refused before the cast; a null leaves `out` at the caller's
  // default.
  if (d != 0 && d != 1 && d != 2) return false;
  out = static_cast<CurveWrap>(static_cast<int>(d));
  return true;
}

}  // namespace

bool FieldCodec<AnimationCurve>::From(const Json& j, AnimationCurve& v, const AssetResolver&) {
  const Json* keys = &j;
  CurveWrap pre = CurveWrap::kHold, post = CurveWrap::kHold;
  if (j.IsObject()) {
    keys = &j["keys"];
    if (!ReadWrap(j["preWrapMode"], pre) || !ReadWrap(j["postWrapMode"], post)) return false;
  }
  if (!keys->IsArray()) return false;
  std::vector<CurveKey> read;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    float f[4] = {0, 0, 0, 0};
    if (!ReadNumbers((*keys)[i], 2, 4, f)) return false;
    read.emplace_back(f[0], f[1], f[2], f[3]);
  }
  // The curve is first touched here, so a failed read leaves it as it was.
  v.SetKeys(std::move(read));
  v.SetPreWrapMode(pre);
  v.SetPostWrapMode(post);
  return true;
}

Json FieldCodec<AnimationCurve>::To(const AnimationCurve& v) {
  Json keys = Json::Array();
  for (const CurveKey& k : v.keys()) keys.Push(WriteNumbers({k.time, k.value, k.inTangent, k.outTangent}));
  Json out = Json::Object();
  out.Set("keys", std::move(keys));
  out.Set("preWrapMode", Json::Integer(static_cast<int>(v.preWrapMode())));
  out.Set("postWrapMode", Json::Integer(static_cast<int>(v.postWrapMode())));
  return out;
}

}  // namespace engine
