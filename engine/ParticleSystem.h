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
  // A step that neither kills nor emits reads two lines of the system: the settings' line and
  // the run's line (see the layout below). Systems are a whole number of lines long, so every
  // one in a slab starts on a line.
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
  // Together they fill the settings' line.
  alignas(64) MainModule main;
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
    if (ps->nextDeath_ <= ps->clock_ + 0.05 || ps->emitted_ > 0.5) {
      __builtin_prefetch(reinterpret_cast<const char*>(&ps->deaths_) + 24);  // the rest of the buffer's fields
      ps->deaths_.Prefetch();
    }
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr double kNever = __builtin_huge_val();
  // Death times, ascending, in one buffer whose dead front is dropped once it is half the
  // buffer: a system at its steady count neither allocates nor frees as particles come and go.
  // The earliest is kept by the system beside its clock (kNever when none lives), so a frame
  // in which none dies reads nothing here; the calls that change it take it along.
  class Deaths {
   public:
    bool empty() const { return head_ == times_.size(); }
    std::size_t size() const { return times_.size() - head_; }
    // The one behind the first is kept too, so ageing decides on the buffer's read of the
    // one after without waiting for it.
    void pop_front(double& front) {
      if (++head_ == times_.size()) {
        clear(front);
        return;
      }
      front = next_;
      next_ = head_ + 1 < times_.size() ? times_[head_ + 1] : 0;
    }
    void clear(double& front) {
      times_.clear();
      head_ = 0;
      next_ = back_ = 0;
      front = kNever;
    }
    void Insert(double death, double& front) {
      // The usual birth dies last and finds room: appended without the general path.
      if (!empty() && back_ <= death && times_.size() < times_.capacity() && (head_ == 0 || head_ * 2 < times_.size())) {
        if (size() == 1) next_ = death;
        back_ = death;
        times_.push_back(death);
        return;
      }
      InsertSlow(death, front);
    }
    void InsertSlow(double death, double& front);
    // The death time the next death reads, and the place of the next birth.
    void Prefetch() const {
      if (times_.empty()) return;
      __builtin_prefetch(times_.data() + head_ + 2);
      __builtin_prefetch(times_.data() + times_.size());
    }
    void Shift(double by, double& front) {
      for (std::size_t i = head_; i < times_.size(); ++i) times_[i] -= by;
      front -= by;
      next_ -= by;
      back_ -= by;
    }

   private:
    // These two share the run's line, so the look-ahead finds the buffer's places there.
    std::size_t head_ = 0;
    std::vector<double> times_;
    double next_ = 0, back_ = 0;  // of the living ones, when there are any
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
  alignas(64) State state_ = State::Stopped;
  bool emissionDone_ = false;
  double clock_ = 0;    // the system's own time since Play
  double emitted_ = 0;  // rate emission's running total (fractions carry over)
  std::int64_t cycle_ = 0;  // cycles whose bursts are done
  double nextDeath_ = kNever;  // the earliest death time of the living ones
  Deaths deaths_;  // each living particle's death time, read when one dies or is born
};

class ParticleRenderer final : public Renderer {};

}  // namespace engine
