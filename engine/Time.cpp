/*
 * Holds the engine's clocks in one process-wide record and advances them by frame and by fixed
 * step. BeginFrame moves scaled and unscaled time; fixed steps, each a BeginFixedStep and
 * EndFixedStep pair, then follow while FixedStepDue answers true, so the fixed clock catches up
 * with scaled time.
 */
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clocks accumulate in double so that long runs and many small steps stay exact enough
// for schedulers; the float getters are what game code reads.
struct Clock {
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
  std::function<double()> realtimeSource;
};

Clock& clock() {
  static Clock c;
  return c;
}

}  // namespace

float Time::time() { return static_cast<float>(clock().time); }
float Time::deltaTime() { return clock().inFixedStep ? clock().fixedDeltaTime : clock().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::timeScale() { return clock().timeScale; }
// NaN would spoil every clock for good and infinity would make the fixed-step catch-up
// endless: neither is a scale.
void Time::SetTimeScale(float scale) {
  // A scale of 0 stops scaled time while unscaled time runs on; 250 is cut to 100.
  clock().timeScale = std::isfinite(scale) && scale > 0 ? std::min(scale, kMaxTimeScale) : 0.0f;
}
float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // Zero, negative and NaN values fail the comparison and leave the old step in place.
  if (seconds > 0) clock().fixedDeltaTime = std::max(seconds, kMinFixedDeltaTime);
}
float Time::fixedTime() { return static_cast<float>(clock().fixedTime); }
std::int64_t Time::frameCount() { return clock().frameCount; }

float Time::realtimeSinceStartup() { return static_cast<float>(realtimeAsDouble()); }

double Time::realtimeAsDouble() {
  Clock& c = clock();
  // c.realtime goes on adding up behind a real source, so removing the source falls back to the
  // sum of frame times.
  return c.realtimeSource ? c.realtimeSource() : c.realtime;
}

int Time::targetFrameRate() { return clock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { clock().targetFrameRate = fps <= 0 ? -1 : fps; }
bool Time::inFixedTimeStep() { return clock().inFixedStep; }
void Time::SetRealtimeSource(std::function<double()> source) { clock().realtimeSource = std::move(source); }
double Time::timeAsDouble() { return clock().time; }
double Time::unscaledTimeAsDouble() { return clock().unscaledTime; }

// Settings go too: time scale, fixed step, target frame rate and the real clock source.
void Time::Reset() { clock() = Clock{}; }

void Time::BeginFrame(float unscaledDt) {
  Clock& c = clock();
  // A negative or non-finite dt counts as an empty frame: frameCount rises but the clocks stand
  // still.
  float dt = std::isfinite(unscaledDt) && unscaledDt > 0 ? unscaledDt : 0.0f;
  ++c.frameCount;
  c.unscaledDeltaTime = dt;
  c.deltaTime = dt * c.timeScale;
  c.unscaledTime += dt;
  c.time += c.deltaTime;
  c.realtime += dt;
}

bool Time::FixedStepDue() {
  Clock& c = clock();
  // With a 0.02 s step, a first frame of 0.05 s gives two steps, to 0.02 and 0.04. The third would
  // reach 0.06 and waits; the 0.01 s left carries over.
  return c.fixedTime + c.fixedDeltaTime <= c.time + Time::kSlack;
}

void Time::BeginFixedStep() {
  Clock& c = clock();
  // Advanced before the step's code runs, so fixedTime reads as the end of the step.
  c.fixedTime += c.fixedDeltaTime;
  c.inFixedStep = true;
}

void Time::EndFixedStep() { clock().inFixedStep = false; }

}  // namespace engine
