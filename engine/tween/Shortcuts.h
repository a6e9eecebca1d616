#pragma once
// Factories of the tweening library: each makes a playing tween (or sequence) with the
// defaults, its target the object tweened (the transform for moves, rotations, scales, jumps,
// punches, shakes and paths; the graphic for alpha and colour; the material for material
// colours), and answers it. A null target is refused with std::invalid_argument naming it.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Tweener.h"

namespace engine {
class Graphic;
class Material;
class Transform;
}  // namespace engine

namespace engine::tween {

// ---- value tweens ----
IntTweener* To(std::function<int()> get, std::function<void(int)> set, int end, float duration);
FloatTweener* To(std::function<float()> get, std::function<void(const float&)> set, float end, float duration);
Vector3Tweener* To(std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 end,
                   float duration);
ColorTweener* To(std::function<Color()> get, std::function<void(const Color&)> set, Color end, float duration);
// The alpha of a colour only; the other channels are read again at every pass.
FloatTweener* ToAlpha(std::function<Color()> get, std::function<void(const Color&)> set, float end, float duration);

// ---- transforms ----
Vector3Tweener* Move(Transform* t, Vector3 end, float duration, bool snapping = false);
Vector3Tweener* LocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
// One axis (0 x, 1 y, 2 z) of the world or local position.
FloatTweener* MoveAxis(Transform* t, int axis, float end, float duration, bool snapping = false);
FloatTweener* LocalMoveAxis(Transform* t, int axis, float end, float duration, bool snapping = false);
RotationTweener* Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::kShortest);
RotationTweener* LocalRotate(Transform* t, Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::kShortest);
Vector3Tweener* Scale(Transform* t, Vector3 end, float duration);
Vector3Tweener* BlendableMoveBy(Transform* t, Vector3 by, float duration, bool snapping = false);
Vector3Tweener* BlendableLocalMoveBy(Transform* t, Vector3 by, float duration, bool snapping = false);
RotationTweener* BlendableRotateBy(Transform* t, Vector3 byEuler, float duration,
                                   RotateMode mode = RotateMode::kWorldAxisAdd);
RotationTweener* BlendableLocalRotateBy(Transform* t, Vector3 byEuler, float duration,
                                        RotateMode mode = RotateMode::kLocalAxisAdd);
Vector3Tweener* BlendableScaleBy(Transform* t, Vector3 by, float duration);

// A jump to `end` (world or local): `count` arcs of height `power`, landing exactly on `end`;
// a sequence of the horizontal move and the arcs.
Sequence* Jump(Transform* t, Vector3 end, float power, int count, float duration, bool snapping = false);
Sequence* LocalJump(Transform* t, Vector3 end, float power, int count, float duration, bool snapping = false);
// Swings of the local scale away from it and back: vibrato swings per second, each
// `elasticity` (0..1) of the one before in the other direction, fading out.
OffsetsTweener* PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Shakes: vibrato swings per second in directions drawn from engine::Random, each turned
// from the one before by up to `randomness` degrees past the opposite direction; strength per
// axis (an axis of strength 0 never moves), fading out when asked. They end exactly at the
// value they started from and last exactly their duration.
OffsetsTweener* ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                              float randomness = 90, bool snapping = false, bool fadeOut = true);
OffsetsTweener* ShakePosition(Transform* t, float duration, float strength, int vibrato = 10,
                              float randomness = 90, bool snapping = false, bool fadeOut = true);
OffsetsTweener* ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                           bool fadeOut = true);
OffsetsTweener* ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
PathTweener* Path(Transform* t, std::vector<Vector3> points, float duration, PathType type = PathType::kLinear,
                  PathMode mode = PathMode::kFull3D);

// ---- UI graphics and materials ----
FloatTweener* Fade(Graphic* g, float alpha, float duration);
ColorTweener* ColorTo(Graphic* g, Color end, float duration);
ColorTweener* MaterialColor(Material* m, Color end, float duration,
                            const std::string& property = "_Color");
FloatTweener* MaterialFade(Material* m, float alpha, float duration,
                           const std::string& property = "_Color");

}  // namespace engine::tween
