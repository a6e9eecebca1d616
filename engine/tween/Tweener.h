#pragma once
// Tweener: a tween of one value reached through a getter and a setter.
//   relative   the end value is an offset from the start value
//   snapping   values are rounded to whole units
//   blendable  each pass adds the change since the last pass to the current value, so that
//              several relative tweens of one property add up (implies relative)
//   From()     the value jumps at once to the end value (the start value plus it when
//              relative) and runs back to where it was
// Kinds: float, integer (rounded half to even), Vector3, Color (or its alpha only), rotation
// (Euler end values, RotateMode), offsets (shakes and punches), paths and free functions
// (jumps). Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

class Tweener : public Tween {
 public:
  Tweener& SetRelative(bool on = true);
  Tweener& SetSnapping(bool on = true);
  Tweener& SetBlendable(bool on = true);
  // Before the tween has run only (ignored with a warning after).
  Tweener& From();
  bool relative() const { return relative_; }
  bool snapping() const { return snapping_; }
  bool blendable() const { return blendable_; }
  bool isFrom() const { return from_; }

 protected:
  explicit Tweener(double duration) : Tween(duration) {}
  // Sets the value to the from value and remembers the value to run back to.
  virtual void MakeFrom() {}
  bool relative_ = false;
  bool snapping_ = false;
  bool blendable_ = false;
  bool from_ = false;
};

// Value arithmetic the generic tweener needs.
template <class V>
struct TweenValue;
template <>
struct TweenValue<float> {
  static float Snap(float v);
};
template <>
struct TweenValue<Vector3> {
  static Vector3 Snap(Vector3 v);
};
template <>
struct TweenValue<Color> {
  static Color Snap(Color v) { return v; }
};

template <class V>
class ValueTweener final : public Tweener {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(const V&)>;
  ValueTweener(Getter get, Setter set, V end, double duration)
      : Tweener(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}
  V endValue() const { return end_; }

 protected:
  void Startup() override {
    if (from_) return;
    start_ = get_();
    change_ = (relative_ || blendable_) ? end_ : end_ - start_;
    applied_ = change_ * 0.0f;
  }
  void MakeFrom() override {
    const V now = get_();
    start_ = relative_ ? now + end_ : end_;
    change_ = now - start_;
    blendable_ = false;
    set_(Out(start_));
  }
  void ApplyAt(float eased, int loop) override {
    const V offset = change_ * (static_cast<float>(loop) + eased);
    if (blendable_) {
      set_(Out(get_() + (offset - applied_)));
      applied_ = offset;
    } else {
      set_(Out(start_ + offset));
    }
  }

 private:
  V Out(V v) const { return snapping_ ? TweenValue<V>::Snap(v) : v; }
  Getter get_;
  Setter set_;
  V end_;
  V start_{};
  V change_{};
  V applied_{};  // blendable: the offset added so far
};

using FloatTweener = ValueTweener<float>;
using Vector3Tweener = ValueTweener<Vector3>;
using ColorTweener = ValueTweener<Color>;

// Integers: computed as doubles, each value rounded to the nearest integer, halves to even.
class IntTweener final : public Tweener {
 public:
  using Getter = std::function<int()>;
  using Setter = std::function<void(int)>;
  IntTweener(Getter get, Setter set, int end, double duration)
      : Tweener(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}
  static int Round(double v);

 protected:
  void Startup() override;
  void MakeFrom() override;
  void ApplyAt(float eased, int loop) override;

 private:
  Getter get_;
  Setter set_;
  int end_;
  double start_ = 0, change_ = 0;
};

// A rotation given by Euler end values; see RotateMode. The add modes always add the end
// values to the rotation (about world or local axes), pass by pass.
class RotationTweener final : public Tweener {
 public:
  using Getter = std::function<Quaternion()>;
  using Setter = std::function<void(const Quaternion&)>;
  RotationTweener(Getter get, Setter set, Vector3 endEuler, RotateMode mode, double duration)
      : Tweener(duration), get_(std::move(get)), set_(std::move(set)), end_(endEuler), mode_(mode) {}
  RotateMode mode() const { return mode_; }

 protected:
  void Startup() override;
  void MakeFrom() override;
  void ApplyAt(float eased, int loop) override;

 private:
  bool Adds() const { return blendable_ || mode_ == RotateMode::kWorldAxisAdd || mode_ == RotateMode::kLocalAxisAdd; }
  Getter get_;
  Setter set_;
  Vector3 end_;
  RotateMode mode_;
  Vector3 start_, change_, applied_;
};

// Offsets from the start value, visited at even steps and back to the start at the end: the
// shape of shakes and punches. The offsets are made when the tween starts.
class OffsetsTweener final : public Tweener {
 public:
  using Getter = std::function<Vector3()>;
  using Setter = std::function<void(const Vector3&)>;
  using Maker = std::function<std::vector<Vector3>()>;
  OffsetsTweener(Getter get, Setter set, Maker make, double duration)
      : Tweener(duration), get_(std::move(get)), set_(std::move(set)), make_(std::move(make)) {}
  const std::vector<Vector3>& offsets() const { return offsets_; }

 protected:
  void Startup() override;
  void ApplyAt(float eased, int loop) override;

 private:
  Getter get_;
  Setter set_;
  Maker make_;
  Vector3 start_;
  std::vector<Vector3> offsets_;
};

// A tween of free functions: `start` when it starts, `apply` with the progress (loops added).
class ActionTweener final : public Tweener {
 public:
  ActionTweener(std::function<void()> start, std::function<void(float)> apply, double duration)
      : Tweener(duration), start_(std::move(start)), apply_(std::move(apply)) {}

 protected:
  void Startup() override {
    if (start_) start_();
  }
  void ApplyAt(float eased, int loop) override { apply_(static_cast<float>(loop) + eased); }

 private:
  std::function<void()> start_;
  std::function<void(float)> apply_;
};

// A move along points from the position at the start: straight segments or a Catmull-Rom
// curve, open or closed (back to the start), at constant speed (arc length sampled
// kPathResolution times per segment). Waypoint callback: 0 at the start, then the index of
// each point as it is reached (start 0, the given points 1..n, the closing point n + 1).
// With SetLookAt the node faces the point `lookAhead` (a fraction of the path) further on:
// full 3D, top-down 2D (turns about y only) or side-scroller 2D (about z only).
class PathTweener final : public Tweener {
 public:
  static constexpr int kPathResolution = 10;
  PathTweener(Transform* target, std::vector<Vector3> points, double duration, PathType type, PathMode mode);
  PathTweener& SetOptions(bool closed);
  PathTweener& SetLookAt(float lookAhead);
  PathType type() const { return type_; }
  PathMode mode() const { return mode_; }
  bool closed() const { return closed_; }
  float length() const { return total_; }
  // The point at arc length s (after the start).
  Vector3 PointAt(float s) const;

 protected:
  void Startup() override;
  void ApplyAt(float eased, int loop) override;

 private:
  Vector3 Curve(std::size_t segment, float t) const;
  Handle<Transform> transform_;
  std::vector<Vector3> given_;
  PathType type_;
  PathMode mode_;
  bool closed_ = false;
  float lookAhead_ = -1;  // < 0: no orientation
  std::vector<Vector3> points_;   // start, given points, (closing point)
  std::vector<float> lengths_;    // cumulative, kPathResolution samples per segment
  std::vector<float> waypointAt_; // arc length of each point
  float total_ = 0;
  int lastWaypoint_ = -1;
};

}  // namespace engine::tween
