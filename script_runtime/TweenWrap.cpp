// The tweening library's module `Tween`: the entry point's by-target operations, tweens,
// sequences and tweeners as engine objects (nil once killed), and the five enumerations.

#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/TweenBindings.h"

namespace script {
namespace {

using namespace engine::tween;

// The flag may be left out: a missing or nil argument arrives as an empty optional and counts as
// false, so Kill(target) equals Kill(target, false). KillAll and KillTween treat it the same way.
int Kill(engine::Object* target, std::optional<bool> complete) { return Tweens::Kill(target, complete.value_or(false)); }
int Pause(engine::Object* target) { return Tweens::Pause(target); }
int Play(engine::Object* target) { return Tweens::Play(target); }
int KillAll(std::optional<bool> complete) { return Tweens::KillAll(complete.value_or(false)); }
// Takes the tween as its first parameter so it can be registered as a method. Unlike the by-target
// operations it returns no count to the script.
void KillTween(Tween* t, std::optional<bool> complete) { t->Kill(complete.value_or(false)); }

}  // namespace

void RegisterTweenTweens(Binder& b) {
  b.BeginClass<Tweens>("Tweens")
      .Static("Kill", &Kill)
      .Static("Pause", &Pause)
      .Static("Play", &Play)
      .Static("KillAll", &KillAll)
      .StaticGetter("totalActive", &Tweens::TotalActive);
}

// Kill goes through KillTween for the optional flag; the other methods bind the engine's members
// directly.
void RegisterTweenTween(Binder& b) {
  b.BeginClass<Tween, engine::Object>("Tween")
      .Method("IsActive", &Tween::IsActive)
      .Method("IsPlaying", &Tween::IsPlaying)
      .Method("IsComplete", &Tween::IsComplete)
      .Method("Play", &Tween::Play)
      .Method("Pause", &Tween::Pause)
      .Method("Kill", &KillTween);
}

// Neither Sequence nor Tweener adds members of its own. Both name Tween as their base, which is
// where their script methods are declared.
void RegisterTweenSequence(Binder& b) { b.BeginClass<Sequence, Tween>("Sequence"); }
void RegisterTweenTweener(Binder& b) { b.BeginClass<Tweener, Tween>("Tweener"); }

void RegisterTweenEase(Binder& b) {
  // A name's position is its enum value: Unset is 0, Linear 1, InSine 2, and so on up to
  // InOutFlash at 35. Inserting or reordering a name shifts the value of those after it.
  static const char* const kNames[] = {
      "Unset",     "Linear",     "InSine",      "OutSine",     "InOutSine",   "InQuad",     "OutQuad",
      "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic",  "InQuart",     "OutQuart",   "InOutQuart",
      "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",      "OutExpo",     "InOutExpo",  "InCirc",
      "OutCirc",   "InOutCirc",  "InElastic",   "OutElastic",  "InOutElastic", "InBack",    "OutBack",
      "InOutBack", "InBounce",   "OutBounce",   "InOutBounce", "Flash",       "InFlash",    "OutFlash",
      "InOutFlash"};
  // With 36 names kLastEase has to be 35. This catches a missing or extra name at compile time but
  // not two swapped ones, so the order must be kept by hand.
  static_assert(std::size(kNames) == kLastEase + 1);
  auto e = b.BeginEnum<Ease>("Ease");
  // The bound is inclusive because kLastEase is itself a valid value.
  for (int i = 0; i <= kLastEase; ++i) e.Value(kNames[i], static_cast<Ease>(i));
  e.End();
}

void RegisterTweenLoopType(Binder& b) {
  b.BeginEnum<LoopType>("LoopType")
      .Value("Restart", LoopType::kRestart)
      .Value("Yoyo", LoopType::kYoyo)
      .Value("Incremental", LoopType::kIncremental)
      .End();
}

// Script names are independent of the C++ ones: AddWorld is kWorldAxisAdd and AddLocal is
// kLocalAxisAdd. Changing a string here changes what scripts must write.
void RegisterTweenRotateMode(Binder& b) {
  b.BeginEnum<RotateMode>("RotateMode")
      .Value("Shortest", RotateMode::kShortest)
      .Value("Beyond360", RotateMode::kBeyond360)
      .Value("AddWorld", RotateMode::kWorldAxisAdd)
      .Value("AddLocal", RotateMode::kLocalAxisAdd)
      .End();
}

void RegisterTweenPathType(Binder& b) {
  b.BeginEnum<PathType>("PathType").Value("Linear", PathType::kLinear).Value("CatmullRom", PathType::kCatmullRom).End();
}

// Scripts see kIgnore under the name None.
void RegisterTweenPathMode(Binder& b) {
  b.BeginEnum<PathMode>("PathMode")
      .Value("None", PathMode::kIgnore)
      .Value("Full3D", PathMode::kFull3D)
      .Value("TopDown2D", PathMode::kTopDown2D)
      .Value("SideScroller2D", PathMode::kSideScroller2D)
      .End();
}

}  // namespace script
