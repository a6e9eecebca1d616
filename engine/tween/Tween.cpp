/*
 * Runs a tween's timeline and, through Sequence, drives nested tweens with the same code. Advance
 * uses up the delay, then normally hands the new position to MoveTo, which turns it into a loop
 * index and a progress within that loop, eases the progress, passes it to the virtual ApplyAt and
 * fires the callbacks. Sequence::ApplyAt turns eased progress back into seconds and calls
 * SeekNested on its children, which leads into their own MoveTo, so sequences can nest. A callback
 * may kill the tween, so killed_ is tested again after steps that can fire one.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {
namespace {

constexpr double kSlack = Time::kSlack;

// NaN, infinite and negative times become 0, so the timeline arithmetic never meets them.
double Seconds(double s) { return std::isfinite(s) && s > 0 ? s : 0; }

// Loop index of a position moving forward: a position on a loop boundary opens the next loop.
long ForwardLoop(double p, double d) { return static_cast<long>(std::floor(p / d + 1e-9)); }
// Moving backward a boundary closes the loop before it; the start is loop −1.
long BackwardLoop(double p, double d) {
  return p <= 0 ? -1 : static_cast<long>(std::ceil(p / d - 1e-9)) - 1;
}

}  // namespace

// The defaults are copied here, so changing them later does not touch tweens that already exist.
Tween::Tween(double duration) : Object("Tween") {
  SetDuration(duration);
  const TweenDefaults& d = Tweens::defaults();
  ease_ = d.ease;
  autoKill_ = d.autoKill;
  updateKind_ = d.updateKind;
  independent_ = d.independent;
  loopType_ = d.loopType;
  playing_ = d.autoPlay;
}

Tween::~Tween() = default;

void Tween::SetDuration(double seconds) { duration_ = Seconds(seconds); }

Tween& Tween::SetEase(int code) {
  ease_ = code;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = Seconds(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops) {
  loops_ = (loops == -1 || loops >= 1) ? loops : 1;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  SetLoops(loops);
  loopType_ = (type == LoopType::kYoyo || type == LoopType::kIncremental) ? type : LoopType::kRestart;
  return *this;
}

Tween& Tween::SetAutoKill(bool on) {
  autoKill_ = on;
  return *this;
}

Tween& Tween::SetUpdate(UpdateKind kind) {
  const int k = static_cast<int>(kind);
  updateKind_ = (k >= 0 && k <= 3) ? kind : UpdateKind::kNormal;
  return *this;
}

Tween& Tween::SetUpdate(UpdateKind kind, bool independentOfTimeScale) {
  independent_ = independentOfTimeScale;
  return SetUpdate(kind);
}

Tween& Tween::SetTarget(Object* target) {
  target_ = Handle<Object>(target);
  // The handle reads null both for no target and for a destroyed one; this flag tells them apart,
  // and TargetAlive relies on it.
  hasTarget_ = target != nullptr;
  return *this;
}

Tween& Tween::OnWaypointChange(IndexCallback fn) {
  if (!callbacks_) callbacks_ = std::make_unique<Callbacks>();
  callbacks_->waypoint = std::move(fn);
  return *this;
}

bool Tween::TargetAlive() const { return !hasTarget_ || target_.get() != nullptr; }

int Tween::EffectiveLoops() const { return loops_ < 0 ? (parent_ ? 1 : -1) : loops_; }

// Infinity for endless loops lets MoveTo compare against the total without a special case: no
// finite position reaches it.
double Tween::TotalDuration() const {
  const int loops = EffectiveLoops();
  return loops < 0 ? std::numeric_limits<double>::infinity() : duration_ * loops;
}

// Walks up the parents, so silencing a sequence also silences everything nested in it at any
// depth.
bool Tween::Silent() const {
  for (const Tween* t = this; t; t = t->parent_)
    if (t->silent_) return true;
  return false;
}

Tween& Tween::Set(Callback Callbacks::*slot, Callback fn) {
  if (!callbacks_) callbacks_ = std::make_unique<Callbacks>();
  (*callbacks_).*slot = std::move(fn);
  return *this;
}

void Tween::Fire(Callback Callbacks::*slot) {
  if (!callbacks_ || !((*callbacks_).*slot) || Silent()) return;
  Callback call = (*callbacks_).*slot;  // the callback may replace itself
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween callback failed: ") + e.what());
  }
}

void Tween::FireWaypoint(int index) {
  if (!callbacks_ || !callbacks_->waypoint || Silent()) return;
  IndexCallback call = callbacks_->waypoint;
  try {
    call(index);
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween callback failed: ") + e.what());
  }
}

// Complete and Goto come here without waiting, so the delay is marked as over. Rewind leaves
// started_ and startFired_ set, so a restarted tween neither reads its start value nor fires start
// again.
void Tween::EnsureStarted() {
  delayDone_ = true;
  if (!started_) {
    started_ = true;
    Startup();
  }
  if (!startFired_) {
    startFired_ = true;
    Fire(&Callbacks::start);
  }
}

void Tween::ApplyPosition(double p) {
  const int loops = EffectiveLoops();
  if (duration_ <= 0) {
    // Without a length there is no progress to divide by, so the end of the last loop is shown:
    // index 2 for three loops, index 0 for endless ones.
    ApplyLoop(std::max(loops, 1) - 1, 1);
    return;
  }
  long loop = ForwardLoop(p, duration_);
  // The exact end belongs to the last loop. With three loops of 2 s, position 6 gives loop 3,
  // which becomes 2, and a local time of 6 - 4 = 2, so the end value shows and not a fresh start.
  if (loops >= 0 && loop >= loops) loop = loops - 1;
  const double local = std::clamp(p - static_cast<double>(loop) * duration_, 0.0, duration_);
  ApplyLoop(loop, static_cast<float>(local / duration_));
}

void Tween::ApplyLoop(long loop, float t) {
  // Odd loops of a yoyo run backwards: loop 1 at progress 0.25 is eased as 0.75.
  const bool backward = loopType_ == LoopType::kYoyo && (loop % 2) == 1;
  const float eased = EaseValue(ease_, backward ? 1 - t : t);
  ApplyAt(eased, loopType_ == LoopType::kIncremental ? static_cast<int>(loop) : 0);
}

void Tween::MoveTo(double target) {
  ran_ = true;
  const int loops = EffectiveLoops();
  const double total = TotalDuration();
  // Written as a negation so that NaN also becomes 0.
  if (!(target > 0)) target = 0;
  // Snaps to the exact total, so rounding in the summed time steps cannot leave a tween just short
  // of its end.
  if (target > total - kSlack) target = total;
  long crossed = 0;
  bool ends = false;
  if (duration_ <= 0) {
    // Zero-length loops: each move ends one loop, or all of them when they are counted.
    if (complete_) return;
    crossed = loops < 0 ? 1 : loops;
    ends = loops >= 0;
    ApplyPosition(0);
  } else if (target >= position_) {
    const long from = ForwardLoop(position_, duration_);
    // Reaching the total counts every remaining loop: with three loops of 1 s, going from 0.5 to 3
    // crosses 3 - 0 loop ends.
    const long to = (loops >= 0 && target >= total) ? loops : ForwardLoop(target, duration_);
    crossed = to - from;
    // Requires the old position to lie before the total, so seeking to the end a second time does
    // not complete again.
    ends = loops >= 0 && target >= total && position_ < total;
    if (crossed > 0 && dynamic_cast<Sequence*>(this)) {
      // The loop being left shows its end, so nested tweens reach theirs and fire.
      ApplyLoop(from, 1);
      // Children are rewound before the next loop's position is applied. A yoyo skips this because
      // its next loop runs back from the end the children now show.
      if (!ends && loopType_ != LoopType::kYoyo) OnLoopRestart();
      if (killed_) return;
    }
    position_ = target;
    ApplyPosition(target);
  } else {
    // Going from 2.5 back to 2 with 1 s loops gives 2 - 1 = 1 crossing, and going back to 0 gives
    // 2 - (-1) = 3, so arriving at the start counts as a loop end too.
    crossed = BackwardLoop(position_, duration_) - BackwardLoop(target, duration_);
    complete_ = false;
    position_ = target;
    ApplyPosition(target);
  }
  if (killed_) return;
  Fire(&Callbacks::update);
  for (long i = 0; i < crossed && !killed_; ++i) Fire(&Callbacks::stepComplete);
  if (ends && !killed_ && !complete_) {
    complete_ = true;
    Fire(&Callbacks::complete);
    // A nested tween stays alive after completing, since its sequence may rewind it or run it
    // backwards.
    if (autoKill_ && !parent_ && !killed_) Kill(false);
  }
}

void Tween::Advance(double dt) {
  if (killed_ || !playing_ || complete_) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  if (!playFired_) {
    playFired_ = true;
    Fire(&Callbacks::play);
    if (killed_ || !playing_) return;
  }
  if (!delayDone_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + kSlack < delay_) return;
    // Time beyond the delay is carried into the first loop: with a delay of 0.5 s, 0.4 s already
    // waited and a step of 0.2 s, the tween starts 0.1 s in.
    dt = std::max(0.0, delayElapsed_ - delay_);
    delayDone_ = true;
  }
  // A step of no time changes nothing once the tween has run, but the first pass goes on to show
  // the start value. Zero-length tweens also go on, as each move ends a loop for them.
  if (ran_ && !(dt > 0) && duration_ > 0) return;
  // ran_ is set only in MoveTo, which is reached after EnsureStarted, so the start steps can be
  // skipped here. With a single loop, index 0 is right for all loop types.
  if (ran_ && loops_ == 1 && duration_ > 0) {
    // The common pass: one loop, started, its end not reached; no loop arithmetic needed.
    const double target = position_ + dt;
    if (target < duration_ - kSlack) {
      position_ = target;
      ApplyAt(EaseValue(ease_, static_cast<float>(target / duration_)), 0);
      if (!killed_) Fire(&Callbacks::update);
      return;
    }
  }
  EnsureStarted();
  if (killed_) return;
  MoveTo(position_ + dt);
}

void Tween::SeekNested(double time) {
  // Sequence::ApplyAt caps the time at the child's length, so a child already at its end gets the
  // same time at every pass and is skipped here.
  if (killed_ || time == nestedTime_) return;
  nestedTime_ = time;
  if (!TargetAlive()) return;
  if (time < delay_ || time < 0) {
    // Back before it: it shows its start again.
    if (started_ && position_ > 0) MoveTo(0);
    return;
  }
  EnsureStarted();
  if (!killed_) MoveTo(time - delay_);
}

// Returns the tween to its start without callbacks for the next loop of its sequence. Clearing
// nestedTime_ matters: otherwise a seek to the time last seen would be ignored.
void Tween::ResetNested() {
  silent_ = true;
  if (started_) {
    if (duration_ > 0) MoveTo(0);
    else ApplyAt(EaseValue(ease_, 0), 0);
  }
  silent_ = false;
  position_ = 0;
  complete_ = false;
  nestedTime_ = -1;
}

void Tween::Play() {
  if (killed_ || parent_ || playing_) return;
  playing_ = true;
  // Keeps Advance from firing play a second time on its next pass.
  playFired_ = true;
  Fire(&Callbacks::play);
}

void Tween::Pause() {
  if (killed_ || parent_ || !playing_) return;
  playing_ = false;
  Fire(&Callbacks::pause);
}

void Tween::Rewind() {
  if (killed_ || parent_) return;
  if (started_) {
    silent_ = true;
    if (duration_ > 0) MoveTo(0);
    else ApplyAt(EaseValue(ease_, 0), 0);
    silent_ = false;
  }
  position_ = 0;
  delayElapsed_ = 0;
  delayDone_ = false;
  complete_ = false;
  playing_ = false;
  Fire(&Callbacks::rewind);
}

void Tween::Restart() {
  if (killed_ || parent_) return;
  Rewind();
  if (killed_) return;
  playing_ = true;
  playFired_ = true;
  Fire(&Callbacks::play);
}

void Tween::Complete() {
  if (killed_ || parent_ || complete_ || EffectiveLoops() < 0) return;
  EnsureStarted();
  if (!killed_) MoveTo(TotalDuration());
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  // The parent is marked killed before Sequence::OnKilled kills the children, so that call passes
  // this test while a direct one is refused.
  if (parent_ && !parent_->killed_) {
    Log::Warning("Tween.Kill: a tween inside a sequence is killed with its sequence");
    return;
  }
  if (complete) {
    if (!complete_ && EffectiveLoops() >= 0) {
      EnsureStarted();
      if (!killed_) MoveTo(TotalDuration());
    }
    if (killed_) return;  // completing killed it (auto-kill), its kill callback has run
  }
  // Set before the kill callback runs, so a Kill made from inside it returns at once. The release
  // comes last, after the callback and OnKilled have used the tween.
  killed_ = true;
  playing_ = false;
  Fire(&Callbacks::kill);
  OnKilled();
  MarkDestroyed();
  Tweens::Release(this);
}

void Tween::Goto(float seconds, bool andPlay) {
  if (killed_ || parent_) return;
  EnsureStarted();
  if (killed_) return;
  MoveTo(std::isfinite(seconds) ? seconds : 0);
  if (killed_) return;
  if (andPlay) Play();
  else Pause();
}

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops || duration_ <= 0) return static_cast<float>(position_);
  const int loops = EffectiveLoops();
  long loop = ForwardLoop(position_, duration_);
  // At the very end this answers the full loop length and not 0, matching what ApplyPosition
  // shows.
  if (loops >= 0 && loop >= loops) loop = loops - 1;
  return static_cast<float>(position_ - static_cast<double>(loop) * duration_);
}

int Tween::CompletedLoops() const {
  const int loops = EffectiveLoops();
  if (duration_ <= 0) return complete_ ? loops : 0;
  const long done = ForwardLoop(position_ + kSlack, duration_);
  return static_cast<int>(loops >= 0 ? std::min<long>(done, loops) : std::min<long>(done, INT32_MAX));
}

// ---- Sequence ----

bool Sequence::Accept(Tween* t) {
  const char* why = nullptr;
  if (!t) why = "no tween";
  else if (killed_) why = "the sequence is killed";
  else if (t->killed_) why = "the tween is killed";
  else if (t->parent_) why = "the tween is nested already";
  else if (t->ran_) why = "the tween has run already";
  else {
    // Taking an ancestor would close a ring of parents, and walks such as the one in Silent would
    // never end.
    for (const Tween* a = this; a; a = a->parent_)
      if (a == t) why = "the tween is the sequence itself or holds it";
  }
  if (why) Log::Warning(std::string("Sequence refuses a tween: ") + why);
  return why == nullptr;
}

void Sequence::Place(Tween* t, double at) {
  t->parent_ = this;
  t->playing_ = true;
  children_.push_back({Handle<Tween>(t), at});
  // Grows the sequence only when the child ends later: in a 2 s sequence, appending a tween with a
  // 0.5 s delay and two 1 s loops gives 2 + 2.5 = 4.5 s, while inserting it at 0 gives 2.5 s.
  SetDuration(std::max(duration_, at + t->NestedDuration()));
}

bool Sequence::Append(Tween* t) {
  if (!Accept(t)) return false;
  Place(t, duration_);
  return true;
}

bool Sequence::Insert(float atSeconds, Tween* t) {
  if (!Accept(t)) return false;
  Place(t, std::isfinite(atSeconds) && atSeconds > 0 ? atSeconds : 0);
  return true;
}

void Sequence::AppendInterval(float seconds) {
  if (std::isfinite(seconds) && seconds > 0) SetDuration(duration_ + seconds);
}

void Sequence::PrependInterval(float seconds) {
  if (!(std::isfinite(seconds) && seconds > 0)) return;
  for (Child& c : children_) c.start += seconds;
  SetDuration(duration_ + seconds);
}

void Sequence::ApplyAt(float eased, int /*loop*/) {
  const double local = static_cast<double>(eased) * duration_;
  // Children are visited in list order going forward and in reverse going back, so where several
  // animate the same value, the earlier one has the last word on the way back.
  const bool forward = local >= localTime_;
  localTime_ = local;
  // The count is taken once, so children added by a callback wait for the next pass.
  const std::size_t n = children_.size();
  for (std::size_t i = 0; i < n && !Stopped(); ++i) {
    const Child& c = children_[forward ? i : n - 1 - i];
    Tween* t = c.tween.get();
    if (!t) continue;
    t->SeekNested(std::min(local - c.start, t->NestedDuration()));
  }
}

void Sequence::OnLoopRestart() {
  // Undoes the children last to first, so a value shared by several ends at the start of the first
  // one.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (Tween* t = it->tween.get()) t->ResetNested();
  localTime_ = 0;
}

void Sequence::OnKilled() {
  for (Child& c : children_)
    if (Tween* t = c.tween.get()) t->Kill(false);
}

}  // namespace engine::tween
