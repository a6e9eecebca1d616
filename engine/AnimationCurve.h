#pragma once
// AnimationCurve: a keyed curve of one value over time. Between two keys the value is the cubic
// Hermite spline of their values and tangents (out tangent of the left key, in tangent of the
// right one, both in value per unit of time); outside the keys the wrap modes decide: hold the
// end key's value (the default), loop, or ping-pong. No key gives 0, one key its value.
// Keys stay sorted by time; two keys never share a time. Plain value type; main thread only
// only because of the reflection codec's registry.
//
// Template form: {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": 0,
// "postWrapMode": 0}, tangents optional (0), or just the array of keys.

#include <vector>

#include "engine/Reflection.h"

namespace engine {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  CurveKey() = default;
  CurveKey(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
};

enum class CurveWrap : int { kHold = 0, kLoop = 1, kPingPong = 2 };

class AnimationCurve {
 public:
  // The default shape: (0, 0) to (1, 1), tangents 0, which eases in and out as 3t² − 2t³.
  static AnimationCurve EaseInOut01();
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);

  float Evaluate(float time) const;

  const std::vector<CurveKey>& keys() const { return keys_; }
  void SetKeys(std::vector<CurveKey> keys);
  int length() const { return static_cast<int>(keys_.size()); }
  // The index of the new key; -1 when a key already has that time (nothing added).
  int AddKey(const CurveKey& key);
  int AddKey(float time, float value) { return AddKey(CurveKey(time, value)); }
  // Replaces key `index` and answers its new index; -1 for an index out of range or a time
  // another key holds (the curve unchanged).
  int MoveKey(int index, const CurveKey& key);
  // False for an index out of range.
  bool RemoveKey(int index);

  CurveWrap preWrapMode() const { return pre_; }
  void SetPreWrapMode(CurveWrap m) { pre_ = m; }
  CurveWrap postWrapMode() const { return post_; }
  void SetPostWrapMode(CurveWrap m) { post_ = m; }

 private:
  std::vector<CurveKey> keys_;
  CurveWrap pre_ = CurveWrap::kHold;
  CurveWrap post_ = CurveWrap::kHold;
};

template <>
struct FieldCodec<AnimationCurve> {
  static bool From(const Json& j, AnimationCurve& v, const AssetResolver&);
  static Json To(const AnimationCurve& v);
};

}  // namespace engine
