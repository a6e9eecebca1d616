/*
 * Computes the values of integer, rotation, offset and path tweens and writes them out. Startup
 * captures the start and the change to run through, and ApplyAt turns eased progress plus a loop
 * number into one value for the setter or transform. Where a kind overrides MakeFrom, From() does
 * that capture early, jumps to the other end and stores the way back, and Startup then leaves both
 * values alone.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine::tween {

Tweener& Tweener::SetRelative(bool on) {
  relative_ = on;
  return *this;
}

Tweener& Tweener::SetSnapping(bool on) {
  snapping_ = on;
  return *this;
}

Tweener& Tweener::SetBlendable(bool on) {
  blendable_ = on;
  return *this;
}

Tweener& Tweener::From() {
  if (hasRun() || from_) {
    Log::Warning("Tween.From: the tween has run already or runs from a value already; ignored");
    return *this;
  }
  // Startup tests this flag; without it the value already jumped to would be read as the start and
  // the way back lost. MakeFrom reads relative_ at once, so SetRelative has to come before From().
  from_ = true;
  MakeFrom();
  return *this;
}

float TweenValue<float>::Snap(float v) { return std::round(v); }
Vector3 TweenValue<Vector3>::Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// ---- integers ----

int IntTweener::Round(double v) {
  // Converting NaN, an infinity or a value beyond the int range to int is undefined, hence this
  // test and the two limits below.
  if (!std::isfinite(v)) return 0;
  const double r = std::nearbyint(v);  // the default rounding mode: halves to even
  if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

void IntTweener::Startup() {
  if (from_) return;
  start_ = get_();
  // Subtracted as doubles because the difference can overflow int, as from -2000000000 to
  // 2000000000.
  change_ = relative_ ? static_cast<double>(end_) : static_cast<double>(end_) - start_;
}

void IntTweener::MakeFrom() {
  const double now = get_();
  start_ = relative_ ? now + end_ : end_;
  change_ = now - start_;
  set_(Round(start_));
}

void IntTweener::ApplyAt(float eased, int loop) {
  set_(Round(start_ + change_ * (static_cast<double>(loop) + eased)));
}

// ---- rotations ----

namespace {

// Folds an angle difference into (-180, 180]. From 350 to 10 the difference is -340, which becomes
// 20; a half turn comes out as 180 whatever its sign.
float ShortWay(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

void RotationTweener::Startup() {
  applied_ = {};
  if (from_) return;
  start_ = get_().eulerAngles();
  if (relative_ || Adds()) {
    change_ = end_;
  } else if (mode_ == RotateMode::kShortest) {
    change_ = {ShortWay(end_.x - start_.x), ShortWay(end_.y - start_.y), ShortWay(end_.z - start_.z)};
  } else {
    change_ = end_ - start_;
  }
}

void RotationTweener::MakeFrom() {
  const Vector3 now = get_().eulerAngles();
  start_ = relative_ ? now + end_ : end_;
  const Vector3 diff = now - start_;
  change_ = mode_ == RotateMode::kShortest ? Vector3{ShortWay(diff.x), ShortWay(diff.y), ShortWay(diff.z)} : diff;
  // Leaving the add modes and clearing blendable_ makes Adds() false, so ApplyAt sets absolute
  // angles counted from start_.
  mode_ = mode_ == RotateMode::kShortest ? mode_ : RotateMode::kBeyond360;
  blendable_ = false;
  set_(Quaternion::Euler(start_));
}

void RotationTweener::ApplyAt(float eased, int loop) {
  const Vector3 offset = change_ * (static_cast<float>(loop) + eased);
  if (!Adds()) {
    set_(Quaternion::Euler(start_ + offset));
    return;
  }
  // Turns only by the part not yet applied: with a change of 90, passes at 0.25 and 0.5 add 22.5
  // each. The current rotation is read again every time, so turns made by others in between are
  // kept.
  const Quaternion step = Quaternion::Euler(offset - applied_);
  applied_ = offset;
  set_(mode_ == RotateMode::kLocalAxisAdd ? get_() * step : step * get_());
}

// ---- offsets ----

void OffsetsTweener::Startup() {
  start_ = get_();
  offsets_ = make_ ? make_() : std::vector<Vector3>{};
  // With zero offsets at both ends there are at least two entries, so ApplyAt has a segment to
  // work on even when the maker is empty or returns nothing.
  if (offsets_.empty() || !(offsets_.front() == Vector3::zero())) offsets_.insert(offsets_.begin(), Vector3::zero());
  offsets_.push_back(Vector3::zero());
}

void OffsetsTweener::ApplyAt(float eased, int /*loop*/) {
  const std::size_t segments = offsets_.size() - 1;
  const float at = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segments);
  // The cap keeps i + 1 in range. With 3 segments, eased 0.5 gives i 1 and f 0.5, and eased 1
  // gives i 2 and f 1.
  const std::size_t i = std::min(static_cast<std::size_t>(at), segments - 1);
  const float f = at - static_cast<float>(i);
  Vector3 v = start_ + offsets_[i] + (offsets_[i + 1] - offsets_[i]) * f;
  if (eased >= 1) v = start_;  // ends exactly where it began
  if (snapping_) v = TweenValue<Vector3>::Snap(v);
  set_(v);
}

// ---- paths ----

PathTweener::PathTweener(Transform* target, std::vector<Vector3> points, double duration, PathType type,
                         PathMode mode)
    : Tweener(duration), transform_(target), given_(std::move(points)), type_(type), mode_(mode) {
  SetTarget(target);
}

PathTweener& PathTweener::SetOptions(bool closed) {
  if (!hasRun()) closed_ = closed;
  return *this;
}

PathTweener& PathTweener::SetLookAt(float lookAhead) {
  // Finite values of 0 or less are raised to 0.0001 and still orient the node; NaN or an infinity
  // turns orientation off.
  lookAhead_ = std::isfinite(lookAhead) ? std::clamp(lookAhead, 0.0001f, 1.0f) : -1;
  return *this;
}

Vector3 PathTweener::Curve(std::size_t seg, float t) const {
  const std::size_t n = points_.size();
  const Vector3& p1 = points_[seg];
  const Vector3& p2 = points_[seg + 1];
  if (type_ != PathType::kCatmullRom) return p1 + (p2 - p1) * t;
  // The curve through the ends: a closed path wraps, an open one mirrors its end points.
  const Vector3 p0 = seg > 0 ? points_[seg - 1] : (closed_ && n > 2 ? points_[n - 2] : p1 + (p1 - p2));
  // A closed path ends with a copy of its first point, which the neighbours must skip: for A B C A
  // the first segment takes C as p0 and the last takes B as p3.
  const Vector3 p3 = seg + 2 < n ? points_[seg + 2] : (closed_ && n > 2 ? points_[1] : p2 + (p2 - p1));
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

void PathTweener::Startup() {
  Transform* t = transform_.get();
  points_.clear();
  points_.push_back(t ? t->position() : Vector3::zero());
  points_.insert(points_.end(), given_.begin(), given_.end());
  if (closed_) points_.push_back(points_.front());
  // After the leading 0 each segment adds kPathResolution entries, so entry k * kPathResolution is
  // the distance of point k. PointAt relies on this layout.
  lengths_.assign(1, 0.0f);
  waypointAt_.assign(1, 0.0f);
  for (std::size_t seg = 0; seg + 1 < points_.size(); ++seg) {
    Vector3 prev = Curve(seg, 0);
    for (int i = 1; i <= kPathResolution; ++i) {
      const Vector3 p = Curve(seg, static_cast<float>(i) / kPathResolution);
      lengths_.push_back(lengths_.back() + Vector3::Distance(prev, p));
      prev = p;
    }
    waypointAt_.push_back(lengths_.back());
  }
  total_ = lengths_.back();
  lastWaypoint_ = -1;
}

Vector3 PathTweener::PointAt(float s) const {
  if (points_.size() < 2 || total_ <= 0) return points_.empty() ? Vector3::zero() : points_.front();
  s = std::clamp(s, 0.0f, total_);
  auto it = std::upper_bound(lengths_.begin(), lengths_.end(), s);
  std::size_t sample = it == lengths_.end() ? lengths_.size() - 1 : static_cast<std::size_t>(it - lengths_.begin());
  if (sample == 0) sample = 1;
  const float a = lengths_[sample - 1], b = lengths_[sample];
  const float f = b > a ? (s - a) / (b - a) : 0;
  // Sample 13 gives segment 12 / 10 = 1 and step 2, so the curve is evaluated at t = (2 + f) / 10.
  const std::size_t seg = (sample - 1) / kPathResolution;
  const float step = static_cast<float>((sample - 1) % kPathResolution);
  return Curve(seg, (step + f) / kPathResolution);
}

void PathTweener::ApplyAt(float eased, int /*loop*/) {
  Transform* t = transform_.get();
  if (!t) return;
  const float s = std::clamp(eased, 0.0f, 1.0f) * total_;
  const Vector3 pos = eased >= 1 ? points_.back() : PointAt(s);
  t->SetPosition(pos);
  if (lookAhead_ > 0 && mode_ != PathMode::kIgnore && total_ > 0) {
    float ahead = s + lookAhead_ * total_;
    if (ahead > total_) ahead = closed_ ? ahead - total_ : total_;
    Vector3 dir = PointAt(ahead) - pos;
    // At the end of an open path the point ahead is the position itself, so the direction from a
    // point behind keeps the node facing along the path.
    if (dir.sqrMagnitude() < 1e-10f && s > 0) dir = pos - PointAt(std::max(0.0f, s - lookAhead_ * total_));
    if (mode_ == PathMode::kTopDown2D) dir.y = 0;
    if (mode_ == PathMode::kSideScroller2D) {
      dir.z = 0;
      if (dir.sqrMagnitude() > 1e-10f) t->SetRotation(Quaternion::Euler(0, 0, std::atan2(dir.y, dir.x) * kRad2Deg));
    } else if (dir.sqrMagnitude() > 1e-10f) {
      t->SetRotation(Quaternion::LookRotation(dir.normalized()));
    }
  }
  // Every point reached since the last pass, in path order.
  int reached = 0;
  while (reached + 1 < static_cast<int>(waypointAt_.size()) && waypointAt_[static_cast<std::size_t>(reached) + 1] <= s + 1e-4f)
    ++reached;
  if (eased >= 1) reached = static_cast<int>(waypointAt_.size()) - 1;
  if (reached < lastWaypoint_) lastWaypoint_ = reached - 1;  // a loop began again
  // One long frame can pass several points, and each fires in turn. The index moves before the
  // callback, so a point whose callback throws is not fired again by the next pass.
  while (lastWaypoint_ < reached) {
    ++lastWaypoint_;
    FireWaypoint(lastWaypoint_);
  }
}

}  // namespace engine::tween
