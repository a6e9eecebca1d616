#pragma once
// Tweens: the entry point of the tweening library. It owns every tween, runs their passes and
// finds them by target. Passes, hooked on the engine's phases:
//   normal (0) after every Update, late (1) after every LateUpdate, fixed (2) after each fixed
//   step (advanced by the fixed step, time scale or not), manual (3) only by Update() below.
// A pass advances each playing tween of its kind that was made before the pass began, by the
// frame's scaled delta (unscaled for tweens independent of the time scale); tweens inside a
// sequence are moved by it. A tween whose target has been destroyed is killed at its next pass
// without the target being touched (its kill callback fires). A fresh Engine starts with none.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

// Settings every tween takes when it is made; changing them affects later tweens only.
struct TweenDefaults {
  bool autoKill = true;
  bool autoPlay = true;
  UpdateKind updateKind = UpdateKind::kNormal;
  bool independent = false;
  int ease = 6;  // out-quadratic
  LoopType loopType = LoopType::kRestart;
};

class Tweens {
 public:
  Tweens() = delete;

  static TweenDefaults& defaults();

  // Takes a new tween into the store (its pass serial and slot) and answers it. Needs a live
  // Engine (std::logic_error otherwise).
  template <class T>
  static T* Adopt(std::unique_ptr<T> tween) {
    T* raw = tween.get();
    Take(std::unique_ptr<Tween>(std::move(tween)));
    return raw;
  }
  static Sequence* NewSequence();

  // By target (a node and its transform are one target). Tweens inside sequences are left to
  // their sequence. Each answers how many tweens it reached.
  static int Kill(Object* target, bool complete = false);
  static int Pause(Object* target);
  static int Play(Object* target);
  static int KillAll(bool complete = false);
  static int PauseAll();
  static int PlayAll();
  // Tweens alive (killed ones excluded), nested ones included.
  static int TotalActive();
  static int TotalPlaying();
  static std::vector<Tween*> TweensOf(Object* target);

  // The manual pass: advances tweens of update kind 3.
  static void Update(float dt, float unscaledDt);

  // Drops every tween without callbacks (the engine does this when it is made or reset).
  static void Reset();

 private:
  friend class Tween;
  static void Take(std::unique_ptr<Tween> tween);
  static void Release(Tween* tween);  // a killed tween leaves the store; freed at the frame end
  static void Pass(UpdateKind kind, float dt, float unscaledDt);
  static void EnsureHooks();
  static void Compact();
};

}  // namespace engine::tween
