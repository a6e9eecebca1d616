/*
 * Builds tweens for transforms, graphics, materials and plain getter and setter pairs. The
 * functions that take a target reject null, wrap it in closures that hold a handle, and pass the
 * new tweener to Tweens through Make; the returned pointer is for further set-up, not for the
 * caller to delete. If the target is destroyed while its tween lives, the closures read a default
 * and write nothing. Jumps combine two tweens in a sequence, while shakes and punches supply a
 * list of offsets that dies away or alternates around the start.
 */
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Material.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace engine::tween {
namespace {

template <class T>
T* Need(T* p, const char* what) {
  // Thrown while the tween is being requested, before anything has been created or adopted.
  if (!p) throw std::invalid_argument(std::string("tween target is null: ") + what);
  return p;
}

// Ownership passes to Tweens at once. A null target leaves the tween without one, which suits the
// free `To` functions and the inner parts of a sequence.
template <class T, class... A>
T* Make(Object* target, A&&... args) {
  T* t = Tweens::Adopt(std::make_unique<T>(std::forward<A>(args)...));
  if (target) t->SetTarget(target);
  return t;
}

using V3Get = std::function<Vector3()>;
using V3Set = std::function<void(const Vector3&)>;

// The closure outlives this call and perhaps the transform, so it captures a handle and checks it
// on each read. The getters and setters below follow the same rule.
V3Get WorldPos(Handle<Transform> h) {
  return [h] { return h ? h->position() : Vector3::zero(); };
}
V3Set SetWorldPos(Handle<Transform> h) {
  return [h](const Vector3& v) {
    if (Transform* t = h.get()) t->SetPosition(v);
  };
}
V3Get LocalPos(Handle<Transform> h) {
  return [h] { return h ? h->localPosition() : Vector3::zero(); };
}
V3Set SetLocalPos(Handle<Transform> h) {
  return [h](const Vector3& v) {
    if (Transform* t = h.get()) t->SetLocalPosition(v);
  };
}
// Falls back to one, the neutral scale, where the position getters fall back to zero.
V3Get LocalScale(Handle<Transform> h) {
  return [h] { return h ? h->localScale() : Vector3::one(); };
}
V3Set SetLocalScale(Handle<Transform> h) {
  return [h](const Vector3& v) {
    if (Transform* t = h.get()) t->SetLocalScale(v);
  };
}

float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

FloatTweener* AxisMove(Transform* t, int axis, float end, float duration, bool snapping, bool local) {
  Need(t, "transform");
  axis = std::clamp(axis, 0, 2);
  V3Get get = local ? LocalPos(t) : WorldPos(t);
  V3Set set = local ? SetLocalPos(t) : SetWorldPos(t);
  // The setter reads the whole vector again on each write and replaces one component, so tweens on
  // x and y can run together without undoing each other.
  auto* tw = Make<FloatTweener>(
      t, [get, axis] { Vector3 v = get(); return Axis(v, axis); },
      [get, set, axis](const float& x) {
        Vector3 v = get();
        Axis(v, axis) = x;
        set(v);
      },
      end, duration);
  tw->SetSnapping(snapping);
  return tw;
}

// The end stays in Euler angles and goes to the tweener along with the mode, while the current
// rotation is read and written as a quaternion in the space chosen by `local`.
RotationTweener* MakeRotate(Transform* t, Vector3 end, float duration, RotateMode mode, bool local) {
  Need(t, "transform");
  Handle<Transform> h(t);
  std::function<Quaternion()> get = [h, local] {
    Transform* x = h.get();
    return x ? (local ? x->localRotation() : x->rotation()) : Quaternion::identity();
  };
  std::function<void(const Quaternion&)> set = [h, local](const Quaternion& q) {
    if (Transform* x = h.get()) local ? x->SetLocalRotation(q) : x->SetRotation(q);
  };
  return Make<RotationTweener>(t, std::move(get), std::move(set), end, mode, duration);
}

// Splits the jump into two tweens over the same time: `ground` moves x and z, `arcs` moves y. Each
// reads the current position again before writing, so neither overwrites the other's share. A
// count below 1 is treated as one jump.
Sequence* MakeJump(Transform* t, Vector3 end, float power, int count, float duration, bool snapping, bool local) {
  Need(t, "transform");
  count = std::max(count, 1);
  V3Get get = local ? LocalPos(t) : WorldPos(t);
  V3Set set = local ? SetLocalPos(t) : SetWorldPos(t);
  // Shared on the heap because both tweens use it after this function has returned. Only `ground`
  // fills it, so its start callback has to run before the first update of `arcs`.
  auto start = std::make_shared<Vector3>();
  auto out = [set, snapping](Vector3 v) { set(snapping ? TweenValue<Vector3>::Snap(v) : v); };
  Sequence* seq = Tweens::NewSequence();
  seq->SetTarget(t);
  auto* ground = Make<ActionTweener>(
      nullptr, [get, start] { *start = get(); },
      [get, out, start, end](float f) {
        Vector3 v = get();
        v.x = start->x + (end.x - start->x) * f;
        v.z = start->z + (end.z - start->z) * f;
        out(v);
      },
      duration);
  // Each arc is a parabola over its share of the time; at the end the fraction is whole
  // again, so the last arc lands on `end` exactly.
  auto* arcs = Make<ActionTweener>(
      nullptr, nullptr,
      [get, out, start, end, power, count](float f) {
        const float u = f * static_cast<float>(count);
        const float arc = u - std::floor(u);
        Vector3 v = get();
        // The arc is added to the straight line between the two heights. With 2 jumps and power 3,
        // f = 0.25 is the top of the first arc, 3 above the line, and f = 0.5 touches the line
        // halfway.
        v.y = start->y + (end.y - start->y) * f + (f >= 1 ? 0 : power * 4 * arc * (1 - arc));
        out(v);
      },
      duration);
  // Code 1 is linear, so f is the plain share of the time in both tweens: the arcs last equally
  // long and stay in step with the ground motion.
  ground->SetEase(static_cast<int>(1));
  arcs->SetEase(static_cast<int>(1));
  seq->Insert(0, ground);
  seq->Insert(0, arcs);
  return seq;
}

// Vibrato counts swings per second: 10 over 0.5 seconds gives 5. The floor of 2 matters because
// callers build one offset fewer than this, and so always have at least one.
int Swings(float duration, int vibrato) {
  return std::max(2, static_cast<int>(std::lround(static_cast<double>(std::max(vibrato, 1)) * std::max(duration, 0.0f))));
}

std::vector<Vector3> ShakeOffsets(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  const int n = Swings(duration, vibrato);
  // A randomness that is not finite counts as 0, which makes the shake swing back and forth along
  // one line.
  randomness = std::clamp(std::isfinite(randomness) ? randomness : 0, 0.0f, 180.0f);
  std::vector<Vector3> out;
  out.reserve(static_cast<std::size_t>(n));
  Vector3 dir = Random::onUnitSphere();
  for (int i = 1; i < n; ++i) {
    if (i > 1) {
      // Picks a random axis at right angles to the direction. When the two vectors are nearly
      // parallel the product is close to zero and cannot be normalised, so up is tried, and then
      // right for a direction that is itself vertical.
      Vector3 axis = Vector3::Cross(dir, Random::onUnitSphere());
      if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::Cross(dir, Vector3::up());
      if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::right();
      // Reverses the last direction, then tilts it by up to `randomness` degrees either way, so
      // successive offsets swing across the centre.
      dir = (Quaternion::AngleAxis(Random::Range(-randomness, randomness), axis.normalized()) * (-dir)).normalized();
    }
    // With n = 5 the four offsets are scaled by 0.8, 0.6, 0.4 and 0.2. Strength is applied per
    // axis, so a zero component keeps that axis still.
    const float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
    out.push_back(Vector3::Scale(dir, strength) * fade);
  }
  return out;
}

OffsetsTweener* Shake(Transform* t, V3Get get, V3Set set, float duration, Vector3 strength, int vibrato,
                      float randomness, bool snapping, bool fadeOut) {
  auto* tw = Make<OffsetsTweener>(
      t, std::move(get), std::move(set),
      [duration, strength, vibrato, randomness, fadeOut] {
        return ShakeOffsets(duration, strength, vibrato, randomness, fadeOut);
      },
      duration);
  tw->SetSnapping(snapping);
  return tw;
}

}  // namespace

// This and the overloads below set no target, so the caller must keep whatever the two functions
// use alive for as long as the tween may run.
IntTweener* To(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
  return Make<IntTweener>(nullptr, std::move(get), std::move(set), end, duration);
}
FloatTweener* To(std::function<float()> get, std::function<void(const float&)> set, float end, float duration) {
  return Make<FloatTweener>(nullptr, std::move(get), std::move(set), end, duration);
}
Vector3Tweener* To(std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 end,
                   float duration) {
  return Make<Vector3Tweener>(nullptr, std::move(get), std::move(set), end, duration);
}
ColorTweener* To(std::function<Color()> get, std::function<void(const Color&)> set, Color end, float duration) {
  return Make<ColorTweener>(nullptr, std::move(get), std::move(set), end, duration);
}
FloatTweener* ToAlpha(std::function<Color()> get, std::function<void(const Color&)> set, float end, float duration) {
  // Tweens the alpha alone: the setter reads the colour again on each write, so changes made to
  // red, green or blue during the fade are kept.
  return Make<FloatTweener>(
      nullptr, [get] { return get().a; },
      [get, set](const float& a) {
        Color c = get();
        c.a = a;
        set(c);
      },
      end, duration);
}

Vector3Tweener* Move(Transform* t, Vector3 end, float duration, bool snapping) {
  Need(t, "transform");
  auto* tw = Make<Vector3Tweener>(t, WorldPos(t), SetWorldPos(t), end, duration);
  tw->SetSnapping(snapping);
  return tw;
}
Vector3Tweener* LocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
  Need(t, "transform");
  auto* tw = Make<Vector3Tweener>(t, LocalPos(t), SetLocalPos(t), end, duration);
  tw->SetSnapping(snapping);
  return tw;
}
FloatTweener* MoveAxis(Transform* t, int axis, float end, float duration, bool snapping) {
  return AxisMove(t, axis, end, duration, snapping, false);
}
FloatTweener* LocalMoveAxis(Transform* t, int axis, float end, float duration, bool snapping) {
  return AxisMove(t, axis, end, duration, snapping, true);
}
RotationTweener* Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return MakeRotate(t, endEuler, duration, mode, false);
}
RotationTweener* LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return MakeRotate(t, endEuler, duration, mode, true);
}
Vector3Tweener* Scale(Transform* t, Vector3 end, float duration) {
  Need(t, "transform");
  return Make<Vector3Tweener>(t, LocalScale(t), SetLocalScale(t), end, duration);
}
Vector3Tweener* BlendableMoveBy(Transform* t, Vector3 by, float duration, bool snapping) {
  // The amount goes in where Move takes an end position, so the blendable flag has to be set for
  // it not to be a destination. The other blendable functions work the same way.
  auto* tw = Move(t, by, duration, snapping);
  tw->SetBlendable(true);
  return tw;
}
Vector3Tweener* BlendableLocalMoveBy(Transform* t, Vector3 by, float duration, bool snapping) {
  auto* tw = LocalMove(t, by, duration, snapping);
  tw->SetBlendable(true);
  return tw;
}
RotationTweener* BlendableRotateBy(Transform* t, Vector3 byEuler, float duration, RotateMode mode) {
  auto* tw = MakeRotate(t, byEuler, duration, mode, false);
  tw->SetBlendable(true);
  return tw;
}
RotationTweener* BlendableLocalRotateBy(Transform* t, Vector3 byEuler, float duration, RotateMode mode) {
  auto* tw = MakeRotate(t, byEuler, duration, mode, true);
  tw->SetBlendable(true);
  return tw;
}
Vector3Tweener* BlendableScaleBy(Transform* t, Vector3 by, float duration) {
  auto* tw = Scale(t, by, duration);
  tw->SetBlendable(true);
  return tw;
}

Sequence* Jump(Transform* t, Vector3 end, float power, int count, float duration, bool snapping) {
  return MakeJump(t, end, power, count, duration, snapping, false);
}
Sequence* LocalJump(Transform* t, Vector3 end, float power, int count, float duration, bool snapping) {
  return MakeJump(t, end, power, count, duration, snapping, true);
}

OffsetsTweener* PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Need(t, "transform");
  // Fixed when the tween is requested; unlike the shakes, a punch has no random part and gives the
  // same offsets every time.
  const int n = Swings(duration, vibrato);
  elasticity = std::clamp(std::isfinite(elasticity) ? elasticity : 0, 0.0f, 1.0f);
  return Make<OffsetsTweener>(
      t, LocalScale(t), SetLocalScale(t),
      [punch, n, elasticity] {
        std::vector<Vector3> out;
        float swing = 1;
        for (int i = 1; i < n; ++i) {
          // Each swing turns round and shrinks by `elasticity`, on top of a linear fade. With n =
          // 5 and elasticity 0.5 the factors are 0.8, -0.3, 0.1 and -0.025; with elasticity 0 only
          // the first offset differs from zero.
          out.push_back(punch * (swing * static_cast<float>(n - i) / static_cast<float>(n)));
          swing *= -elasticity;
        }
        return out;
      },
      duration);
}

OffsetsTweener* ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut) {
  Need(t, "transform");
  return Shake(t, WorldPos(t), SetWorldPos(t), duration, strength, vibrato, randomness, snapping, fadeOut);
}
OffsetsTweener* ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut) {
  // One strength is spread equally over the three axes, which selects the vector overload above.
  return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut);
}
OffsetsTweener* ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  Need(t, "transform");
  return Shake(t, LocalScale(t), SetLocalScale(t), duration, strength, vibrato, randomness, false, fadeOut);
}
OffsetsTweener* ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                              bool fadeOut) {
  Need(t, "transform");
  Handle<Transform> h(t);
  // Offsets in Euler degrees from the local rotation at the start.
  V3Get get = [h] { return h ? h->localEulerAngles() : Vector3::zero(); };
  // The offsets are applied to Euler angles as if to a position, which lets rotation share Shake
  // with position and scale.
  V3Set set = [h](const Vector3& e) {
    if (Transform* x = h.get()) x->SetLocalEulerAngles(e);
  };
  return Shake(t, get, set, duration, strength, vibrato, randomness, false, fadeOut);
}

PathTweener* Path(Transform* t, std::vector<Vector3> points, float duration, PathType type, PathMode mode) {
  Need(t, "transform");
  // The transform is passed twice: Make takes the first as the tween's target, and the second goes
  // to the tweener's constructor.
  return Make<PathTweener>(t, t, std::move(points), duration, type, mode);
}

FloatTweener* Fade(Graphic* g, float alpha, float duration) {
  Need(g, "graphic");
  Handle<Graphic> h(g);
  auto* tw = ToAlpha([h] { return h ? h->color() : Color::white(); },
                     [h](const Color& c) {
                       if (Graphic* x = h.get()) x->SetColor(c);
                     },
                     alpha, duration);
  // ToAlpha makes its tween without a target, so the graphic is attached here. ColorTo and the
  // material functions do the same after building theirs.
  tw->SetTarget(g);
  return tw;
}

// Tweens the whole colour, so the alpha of `end` is reached as well; Fade leaves the other
// channels alone.
ColorTweener* ColorTo(Graphic* g, Color end, float duration) {
  Need(g, "graphic");
  Handle<Graphic> h(g);
  auto* tw = To([h] { return h ? h->color() : Color::white(); },
                [h](const Color& c) {
                  if (Graphic* x = h.get()) x->SetColor(c);
                },
                end, duration);
  tw->SetTarget(g);
  return tw;
}

ColorTweener* MaterialColor(Material* m, Color end, float duration,
                            const std::string& property) {
  Need(m, "material");
  Handle<Material> h(m);
  // `property` is captured by value, because the reference passed in may be gone by the time the
  // tween runs.
  auto* tw = To([h, property] { return h ? h->GetColor(property) : Color::white(); },
                [h, property](const Color& c) {
                  if (Material* x = h.get()) x->SetColor(property, c);
                },
                end, duration);
  tw->SetTarget(m);
  return tw;
}

FloatTweener* MaterialFade(Material* m, float alpha, float duration,
                           const std::string& property) {
  Need(m, "material");
  Handle<Material> h(m);
  // Reads and writes the named colour property only, and changes nothing but its alpha.
  auto* tw = ToAlpha([h, property] { return h ? h->GetColor(property) : Color::white(); },
                     [h, property](const Color& c) {
                       if (Material* x = h.get()) x->SetColor(property, c);
                     },
                     alpha, duration);
  tw->SetTarget(m);
  return tw;
}

}  // namespace engine::tween
