#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/PhaseList.h"
#include "engine/Time.h"

namespace engine {

namespace {

PhaseList<ParticleSystem>& live() {
  static PhaseList<ParticleSystem> l;
  return l;
}

constexpr double kSlack = Time::kSlack;
// Below this a cycle would make the burst catch-up of one frame unbounded.
constexpr double kMinDuration = 0.05;
constexpr int kMaxCyclesPerFrame = 1000;

double Finite(float v, double fallback) { return std::isfinite(v) ? static_cast<double>(v) : fallback; }

}  // namespace

// Where the two lines a step reads begin and end (UpdateAll checks the layout).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const std::size_t ParticleSystem::kStepFieldsFrom = offsetof(ParticleSystem, main);
const std::size_t ParticleSystem::kStepFieldsEnd = offsetof(ParticleSystem, clock_) + 64;
#pragma GCC diagnostic pop

template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
  f(*this);
  if (!withChildren) return;
  for (ParticleSystem* ps : node()->GetComponentsInChildren<ParticleSystem>(true))
    if (ps != this) f(*ps);
}

void ParticleSystem::Restart() {
  state_ = State::Playing;
  emissionDone_ = false;
  clock_ = 0;
  emitted_ = 0;
  cycle_ = 0;
  burstsDone_ = 0;
  // Ages of living particles carry on from the new clock.
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Paused) {
      ps.state_ = State::Playing;
      return;
    }
    if (ps.state_ == State::Playing) return;
    // Living particles keep their remaining lives on the restarted clock.
    ps.deaths_.Shift(ps.clock_, ps.nextDeath_);
    ps.Restart();
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior how) {
  ForEach(withChildren, [how](ParticleSystem& ps) {
    ps.state_ = State::Stopped;
    if (how == ParticleStopBehavior::StopEmittingAndClear) ps.deaths_.clear(ps.nextDeath_);
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.deaths_.clear(ps.nextDeath_); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  auto alive = [](const ParticleSystem& ps) {
    return !ps.deaths_.empty() || (ps.state_ != State::Stopped && !ps.emissionDone_);
  };
  if (alive(*this)) return true;
  if (!withChildren) return false;
  for (ParticleSystem* ps : node()->GetComponentsInChildren<ParticleSystem>(true))
    if (ps != this && alive(*ps)) return true;
  return false;
}

float ParticleSystem::time() const {
  const double e = clock_ - std::max(0.0, Finite(main.startDelay, 0));
  if (e <= 0) return 0;
  const double d = std::max(kMinDuration, Finite(main.duration, kMinDuration));
  return static_cast<float>(main.loop ? std::fmod(e, d) : std::min(e, d));
}

void ParticleSystem::OnEnable() {
  live().Add(this, slot_);
  if (!main.playOnAwake) return;
  deaths_.clear(nextDeath_);
  Restart();
}

void ParticleSystem::OnDisable() { live().Remove(this, slot_); }

void ParticleSystem::Deaths::InsertSlow(double death, double& front) {
  if (size_ > mask_ || !times_) {
    // Full (or none yet): a ring twice the size, the living ones in order from its start.
    const std::uint32_t capacity = times_ ? (mask_ + 1) * 2 : 16;
    auto grown = std::make_unique<double[]>(capacity);
    for (std::uint32_t i = 0; i < size_; ++i) grown[i] = times_[(head_ + i) & mask_];
    times_ = std::move(grown);
    head_ = 0;
    mask_ = capacity - 1;
  }
  // After those that die at the same time or earlier.
  std::uint32_t at = size_;
  for (; at > 0; --at) {
    const double before = times_[(head_ + at - 1) & mask_];
    if (before <= death) break;
    times_[(head_ + at) & mask_] = before;
  }
  times_[(head_ + at) & mask_] = death;
  if (at == size_) back_ = death;
  ++size_;
  front = times_[head_];
}

// `n` particles born at system time `at`.
void ParticleSystem::Emit(int n, double at) {
  const double death = at + std::max(0.0, Finite(main.startLifetime, 0));
  const auto cap = static_cast<std::size_t>(std::max(main.maxParticles, 0));
  for (int i = 0; i < n && deaths_.size() < cap; ++i) deaths_.Insert(death, nextDeath_);
}

// Rate emission over emission times (from, to]: the running total's whole particles, each
// born at its own moment.
inline void ParticleSystem::Accrue(double rate, double from, double to, double delay) {
  const double before = emitted_;
  const double total = before + (to - from) * rate;
  // The running total never goes below -1e-9, so most steps, which complete no particle,
  // are told apart without rounding.
  if (const double ahead = total + 1e-9; ahead < 1) [[likely]] {
    emitted_ = total;
  } else if (ahead < 2 && deaths_.size() < static_cast<std::size_t>(std::max(main.maxParticles, 0))) {
    // One birth, the usual: AccrueBirths' first turn, without the call.
    const double life = std::max(0.0, Finite(main.startLifetime, 0));
    deaths_.Insert(from + (1.0 - before) / rate + delay + life, nextDeath_);
    emitted_ = total - 1.0;
  } else {
    AccrueBirths(rate, from, delay, before, total, ahead);
  }
}

void ParticleSystem::AccrueBirths(double rate, double from, double delay, double before, double total, double ahead) {
  // Bounded, so an absurd rate cannot overflow the count; at least 1 here, so the
  // conversion's truncation is the floor.
  const auto whole = static_cast<long long>(std::min(ahead, 1e18));
  const auto cap = static_cast<std::size_t>(std::max(main.maxParticles, 0));
  const double life = std::max(0.0, Finite(main.startLifetime, 0));
  // Births past the cap would be dropped one by one: the loop stops at it instead. Each is
  // Emit(1, its moment), without the call.
  for (long long j = 1; j <= whole && deaths_.size() < cap; ++j)
    deaths_.Insert(from + (static_cast<double>(j) - before) / rate + delay + life, nextDeath_);
  emitted_ = total - static_cast<double>(whole);
}

inline void ParticleSystem::Age() {
  // kNever when none lives: no death is due.
  while (nextDeath_ <= clock_ + kSlack) deaths_.pop_front(nextDeath_);
}

void ParticleSystem::Simulate(float dt) {
  const double step = std::max(0.0, static_cast<double>(dt) * Finite(main.simulationSpeed, 0));
  if (state_ != State::Playing) {
    // Stopped: what was emitted still ages and dies.
    clock_ += step;
    Age();
    return;
  }
  const double delay = std::max(0.0, Finite(main.startDelay, 0));
  const double d = std::max(kMinDuration, Finite(main.duration, kMinDuration));
  const double e0 = clock_ - delay;
  const double target = clock_ + step;
  const double e1 = target - delay;
  // Particles are born at their moment in the step, so each dies `startLifetime` later.
  const auto emitAt = [&](double emissionTime, int n) { Emit(n, emissionTime + delay); };
  if (e1 >= -kSlack && !emissionDone_ && emission.enabled) {
    const double rate = std::max(0.0, Finite(emission.rateOverTime, 0));
    const double from = std::max(e0, 0.0);
    const double to = main.loop ? e1 : std::min(e1, d);
    if (rate > 0 && to > from) Accrue(rate, from, to, delay);
    // Bursts, each once per cycle, in time order.
    // Kept buffer, stable insertion sort: no allocation per frame once it has its size.
    std::vector<ParticleBurst>& bursts = sortedBursts_;
    if (!emission.bursts.empty() || !bursts.empty()) {
      bursts.assign(emission.bursts.begin(), emission.bursts.end());
      for (std::size_t i = 1; i < bursts.size(); ++i)
        for (std::size_t j = i; j > 0 && bursts[j].time < bursts[j - 1].time; --j) std::swap(bursts[j], bursts[j - 1]);
    }
    for (int guard = 0; guard < kMaxCyclesPerFrame; ++guard) {
      const double start = static_cast<double>(cycle_) * d;
      while (burstsDone_ < bursts.size() && bursts[burstsDone_].time <= d + kSlack &&
             start + bursts[burstsDone_].time <= e1 + kSlack) {
        emitAt(start + bursts[burstsDone_].time, bursts[burstsDone_].count);
        ++burstsDone_;
      }
      if (!main.loop || e1 + kSlack < start + d) break;
      ++cycle_;
      burstsDone_ = 0;
    }
  }
  clock_ = target;
  if (!main.loop && e1 + kSlack >= d) emissionDone_ = true;
  Age();
  if (emissionDone_ && deaths_.empty()) state_ = State::Stopped;
}

// The usual step of a looping system past its delay and without bursts, within one cycle:
// Simulate's arithmetic without its bookkeeping for delays, cycles, bursts and endings.
// False, with nothing changed, for any other step of a playing system (the only kind it is
// asked about).
inline bool ParticleSystem::SteadyStep(float dt) {
  // Playing, as the pass found it. A kept burst order is rebuilt by the next Simulate before
  // it is read, whatever it holds.
  if (emissionDone_ || !main.loop || !emission.bursts.empty()) return false;
  const double step = std::max(0.0, static_cast<double>(dt) * Finite(main.simulationSpeed, 0));
  const double delay = std::max(0.0, Finite(main.startDelay, 0));
  const double e0 = clock_ - delay;
  if (e0 < 0) return false;
  const double target = clock_ + step;
  const double e1 = target - delay;
  const double d = std::max(kMinDuration, Finite(main.duration, kMinDuration));
  if (!(e1 + kSlack < static_cast<double>(cycle_) * d + d)) return false;
  if (emission.enabled) {
    const double rate = std::max(0.0, Finite(emission.rateOverTime, 0));
    if (rate > 0 && e1 > e0) Accrue(rate, e0, e1, delay);
  }
  clock_ = target;
  Age();
  return true;
}

void ParticleSystem::UpdateAll() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(offsetof(ParticleSystem, main) % 64 == 0 && offsetof(ParticleSystem, emission) + sizeof(EmissionModule) <= offsetof(ParticleSystem, main) + 64 &&
                offsetof(ParticleSystem, clock_) == offsetof(ParticleSystem, main) + 64 &&
                offsetof(ParticleSystem, deaths_) + sizeof(Deaths) <= offsetof(ParticleSystem, clock_) + 64);
#pragma GCC diagnostic pop

  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  live().Pass(
      [&](ParticleSystem* ps) {
        const float dt = ps->main.useUnscaledTime ? unscaled : scaled;
        if (ps->state_ == State::Playing) {
          if (!ps->SteadyStep(dt)) ps->Simulate(dt);
        } else if (ps->state_ == State::Stopped && !ps->deaths_.empty()) {
          ps->Simulate(dt);  // what was emitted still ages
        }
      },
      [](ParticleSystem* ps) -> std::uint32_t& { return ps->slot_; });
}

}  // namespace engine
