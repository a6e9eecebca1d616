#pragma once
// Tween: one animation on the timeline of the tweening library, owned by the entry point
// `Tweens`. Others hold Handle<Tween>, which reads null once the tween is killed; killed
// tweens are freed at the end of the frame, so a callback may kill its own tween or others,
// or make new ones.
//
// Timeline: a start delay, then `loops` loops of `duration` seconds (−1: for ever). Restart
// loops play each loop from its start, yoyo loops play every second loop backwards (the ease
// mirrored), incremental loops continue from where the last one ended.
// Callbacks (one per kind; setting one again replaces it), in the order a pass fires them:
//   play (the first pass of an autoplaying tween, and Play on a paused one), start (once, when
//   the delay is first over; "to" tweens read their start value just before), update (after
//   each change of the value), step complete (for each loop end passed), complete, kill.
//   pause, rewind and waypoint (path tweens) fire where their operation happens.
// An exception thrown by a callback is logged and the pass goes on. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine::tween {

enum class LoopType : int { kRestart = 0, kYoyo = 1, kIncremental = 2 };
enum class UpdateKind : int { kNormal = 0, kLate = 1, kFixed = 2, kManual = 3 };
enum class RotateMode : int { kShortest = 0, kBeyond360 = 1, kWorldAxisAdd = 2, kLocalAxisAdd = 3 };
enum class PathType : int { kLinear = 0, kCatmullRom = 1 };
enum class PathMode : int { kIgnore = 0, kFull3D = 1, kTopDown2D = 2, kSideScroller2D = 3 };

class Sequence;

class Tween : public Object {
 public:
  using Callback = std::function<void()>;
  using IndexCallback = std::function<void(int)>;

  ~Tween() override;

  // ---- settings (each answers the tween, so settings chain) ----
  Tween& SetEase(int code);  // codes of Ease.h
  // Negative or non-finite seconds count as 0.
  Tween& SetDelay(float seconds);
  // 0 and below −1 count as one loop.
  Tween& SetLoops(int loops);
  Tween& SetLoops(int loops, LoopType type);
  Tween& SetAutoKill(bool on);
  Tween& SetUpdate(UpdateKind kind);
  Tween& SetUpdate(UpdateKind kind, bool independentOfTimeScale);
  // The object by-target operations find it by (a node and its transform count as one).
  Tween& SetTarget(Object* target);

  Tween& OnPlay(Callback fn) { return Set(&Callbacks::play, std::move(fn)); }
  Tween& OnPause(Callback fn) { return Set(&Callbacks::pause, std::move(fn)); }
  Tween& OnRewind(Callback fn) { return Set(&Callbacks::rewind, std::move(fn)); }
  Tween& OnStart(Callback fn) { return Set(&Callbacks::start, std::move(fn)); }
  Tween& OnUpdate(Callback fn) { return Set(&Callbacks::update, std::move(fn)); }
  Tween& OnStepComplete(Callback fn) { return Set(&Callbacks::stepComplete, std::move(fn)); }
  Tween& OnComplete(Callback fn) { return Set(&Callbacks::complete, std::move(fn)); }
  Tween& OnKill(Callback fn) { return Set(&Callbacks::kill, std::move(fn)); }
  Tween& OnWaypointChange(IndexCallback fn);

  // ---- control (nothing on a killed tween; a tween inside a sequence is driven by it) ----
  void Play();
  void Pause();
  // Back to the start, delay included, and playing.
  void Restart();
  // Back to the start, delay included, and paused.
  void Rewind();
  // To the end (nothing for endless loops): update, step complete and complete fire.
  void Complete();
  void Kill(bool complete = false);
  // To `seconds` of the loops' timeline (the delay counts as over), firing the callbacks of
  // what it passes; then playing when andPlay, else paused.
  void Goto(float seconds, bool andPlay);

  // ---- state ----
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_ && !complete_; }
  bool IsComplete() const { return complete_; }
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;
  float duration() const { return static_cast<float>(duration_); }
  float delay() const { return static_cast<float>(delay_); }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  int ease() const { return ease_; }
  bool autoKill() const { return autoKill_; }
  UpdateKind updateKind() const { return updateKind_; }
  bool independent() const { return independent_; }
  Object* target() const { return target_.get(); }
  Sequence* parent() const { return parent_; }
  // Advanced by a pass or moved by an operation already.
  bool hasRun() const { return ran_; }

 protected:
  explicit Tween(double duration);
  void DestroyNow() override { Kill(false); }

  // Reads what the tween starts from; called once, when the delay is first over.
  virtual void Startup() {}
  // Shows the value at eased progress `eased` of loop `loop` (0-based; incremental loops add
  // `loop` whole changes).
  virtual void ApplyAt(float eased, int loop) = 0;
  // A restart loop begins again (sequences rewind their children).
  virtual void OnLoopRestart() {}
  virtual void OnKilled() {}
  // True while the object it animates is alive (or when it animates none).
  virtual bool TargetAlive() const;
  void FireWaypoint(int index);
  void SetDuration(double seconds);
  bool silent_ = false;  // a sequence rewinding its children: no callbacks

 private:
  friend class Tweens;
  friend class Sequence;

  // Apart from the tween, made when the first one is set: a pass over tweens without
  // callbacks touches less memory.
  struct Callbacks {
    Callback play, pause, rewind, start, update, stepComplete, complete, kill;
    IndexCallback waypoint;
  };
  Tween& Set(Callback Callbacks::*slot, Callback fn);
  void Fire(Callback Callbacks::*slot);
  bool Silent() const;
  bool Stopped() const { return killed_; }

  int EffectiveLoops() const;  // nested endless loops count once
  double TotalDuration() const;
  void EnsureStarted();
  // Moves the loops' timeline to `position`, applying values and firing callbacks.
  void MoveTo(double position);
  void ApplyPosition(double position);
  void ApplyLoop(long loop, float t);
  // Driven by a pass.
  void Advance(double dt);
  // Driven by its sequence: `time` counts from the tween's place in it, delay included.
  void SeekNested(double time);
  void ResetNested();
  double NestedDuration() const { return delay_ + duration_ * EffectiveLoops(); }

  double duration_ = 0;
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::kRestart;
  int ease_ = 0;
  bool autoKill_ = true;
  UpdateKind updateKind_ = UpdateKind::kNormal;
  bool independent_ = false;
  Handle<Object> target_;
  bool hasTarget_ = false;

  // state
  double delayElapsed_ = 0;
  double position_ = 0;  // on the loops' timeline, 0 .. TotalDuration()
  double nestedTime_ = -1;
  bool delayDone_ = false;
  bool started_ = false;
  bool startFired_ = false;
  bool playing_ = true;
  bool playFired_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool ran_ = false;
  std::uint64_t born_ = 0;  // the pass serial at creation
  std::size_t slot_ = 0;    // index in the store
  Sequence* parent_ = nullptr;

  std::unique_ptr<Callbacks> callbacks_;
};

// A sequence: tweens placed on one timeline. The nested tweens keep their delay, ease and
// loops (an endless nested loop counts once) and fire their callbacks as the timeline passes
// them, backwards too (yoyo loops).
class Sequence final : public Tween {
 public:
  Sequence() : Tween(0) {}
  // Each answers false, with a warning, for a tween it cannot take: itself or one of its
  // ancestors, one nested already, one advanced already, or a killed one.
  bool Append(Tween* t);
  bool Insert(float atSeconds, Tween* t);
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  int childCount() const { return static_cast<int>(children_.size()); }

 protected:
  void ApplyAt(float eased, int loop) override;
  void OnLoopRestart() override;
  void OnKilled() override;

 private:
  struct Child {
    Handle<Tween> tween;
    double start;
  };
  bool Accept(Tween* t);
  void Place(Tween* t, double at);
  std::vector<Child> children_;
  double localTime_ = 0;
};

}  // namespace engine::tween
