#pragma once
// ParticleSystem: emits particles over its duration (looping or once), after a start delay,
// at a rate per second plus bursts at set times of each cycle, up to a maximum; each particle
// lives `startLifetime` seconds of the system's time. Particles are counted with their birth
// times only: nothing here has a position. A non-looping system stops emitting at its
// duration and is stopped once its last particle has died. Play-on-enable restarts it (time 0,
// no particles) on every activation. Stepped at the animation phase, after the animators.
// ParticleRenderer is the renderer that draws them. Main thread only.

#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/Renderer.h"

namespace engine {

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 0;
};

enum class ParticleStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem final : public Behaviour {
  // A step that neither kills nor emits reads two lines of the system: the settings' line
  // and the run's line (see the layout below). Systems are a whole number of lines long, so
  // every one in a slab starts on a line.
  enum class State : std::uint8_t { Stopped, Playing, Paused };

  // The cold line, first: fields no ordinary step reads.
  std::vector<ParticleBurst> sortedBursts_;  // the bursts in time order, rebuilt each frame
  std::size_t burstsDone_ = 0;  // bursts of the present cycle done
  std::uint32_t slot_ = 0xFFFFFFFFu;

 public:
  // The main settings.
  struct MainModule {
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    float startLifetime = 5;
    float simulationSpeed = 1;
    bool playOnAwake = true;  // "play on enable": on every activation
    bool useUnscaledTime = false;
    int maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
  };
  // Together they fill the settings' line, with the run's state in the gap between them.
  alignas(64) MainModule main;

 private:
  State state_ = State::Stopped;
  bool emissionDone_ = false;

 public:
  EmissionModule emission;

  // `withChildren`: the particle systems on the nodes below too (inactive ones included).
  // Play restarts a stopped system at time 0 (living particles stay) and resumes a paused one.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior how = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Playing (or paused) with particles or emission to come, here or below.
  bool IsAlive(bool withChildren = true) const;

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return state_ == State::Playing && !emissionDone_; }
  int particleCount() const { return static_cast<int>(deaths_.size()); }
  // Seconds into the present cycle (0 during the start delay).
  float time() const;

  // ---- driven by the animation phase ----
  static void UpdateAll();
  // The fields a step reads: the settings' line and the run's.
  static const std::size_t kStepFieldsFrom, kStepFieldsEnd;
  static constexpr std::size_t kPassAhead = 16;
  // Fetches the death times a step of `ps` may read or append (its pass calls this a few
  // systems ahead).
  static void PrefetchPointees(const ParticleSystem* ps) {
    // Only for a step that will likely find a death or a birth: the rest never read them.
    if (ps->nextDeath_ <= ps->clock_ + 0.05 || ps->emitted_ > 0.5) ps->deaths_.Prefetch();
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr double kNever = __builtin_huge_val();
  // Death times, ascending, in a ring whose size is a power of two: a system at its steady
  // count neither allocates, frees nor moves anything as particles come and go. The earliest
  // is kept by the system beside its clock (kNever when none lives) and the latest here, so a
  // frame in which none dies reads nothing of the ring and a birth only writes it; the calls
  // that change the earliest take it along.
  class Deaths {
   public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    void pop_front(double& front) {
      head_ = (head_ + 1) & mask_;
      front = --size_ == 0 ? kNever : times_[head_];
    }
    void clear(double& front) {
      head_ = size_ = 0;
      front = kNever;
    }
    void Insert(double death, double& front) {
      // The usual birth dies last and finds room: appended without the general path.
      if (size_ != 0 && size_ <= mask_ && back_ <= death) {
        times_[(head_ + size_) & mask_] = death;
        ++size_;
        back_ = death;
        return;
      }
      InsertSlow(death, front);
    }
    void InsertSlow(double death, double& front);
    // The death time the next death reads, and the place of the next birth.
    void Prefetch() const {
      if (!times_) return;
      __builtin_prefetch(times_.get() + ((head_ + 1) & mask_));
      __builtin_prefetch(times_.get() + ((head_ + size_) & mask_), 1);
    }
    void Shift(double by, double& front) {
      for (std::uint32_t i = 0; i < size_; ++i) times_[(head_ + i) & mask_] -= by;
      front -= by;
      back_ -= by;
    }

   private:
    std::unique_ptr<double[]> times_;
    double back_ = 0;  // the latest, when any lives
    std::uint32_t head_ = 0, size_ = 0;
    std::uint32_t mask_ = 0;  // the ring's size less one (0 without a ring)
  };
  template <class F>
  void ForEach(bool withChildren, F f);
  void Restart();
  void Simulate(float dt);
  bool SteadyStep(float dt);
  void Accrue(double rate, double from, double to, double delay);
  void AccrueBirths(double rate, double from, double delay, double before, double total, double ahead);
  void Emit(int n, double at);
  void Age();

  // The run's line.
  alignas(64) double clock_ = 0;  // the system's own time since Play
  double emitted_ = 0;  // rate emission's running total (fractions carry over)
  std::int64_t cycle_ = 0;  // cycles whose bursts are done
  double nextDeath_ = kNever;  // the earliest death time of the living ones
  Deaths deaths_;  // each living particle's death time, read when one dies or is born
};

class ParticleRenderer final : public Renderer {};

}  // namespace engine
