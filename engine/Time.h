#pragma once
// Time: the engine's clocks, read by everyone and advanced by Engine::Step.
// Scaled time (time, deltaTime) follows timeScale; unscaled time follows the frame's dt;
// realtimeSinceStartup advances by the unscaled dt (a fake clock, deterministic in tests)
// unless a real clock source is set. Inside a fixed step, deltaTime is fixedDeltaTime.
// Main thread only.

#include <cstdint>
#include <functional>

namespace engine {

class Time {
 public:
  Time() = delete;

  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative and non-finite values are taken as 0, above kMaxTimeScale as it
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);  // 0.02 by default; must be > 0; raised to kMinFixedDeltaTime
  static float fixedTime();
  static std::int64_t frameCount();  // 1 during the first Step
  static float realtimeSinceStartup();
  static int targetFrameRate();  // -1: the player's default
  static void SetTargetFrameRate(int fps);
  static bool inFixedTimeStep();

  // Seconds since start-up of a real clock, e.g. a steady clock; empty: the fake clock.
  static void SetRealtimeSource(std::function<double()> source);

  // Tolerance for the float steps that make up a frame: 0.1 s five times must reach 0.5 s.
  // Everything that compares a clock with a due time adds it.
  static constexpr double kSlack = 1e-6;
  // Bounds that keep a frame's catch-up finite: a step that no longer moves the fixed clock, or
  // a scale that turns one frame into years of steps, would never let the frame end.
  static constexpr float kMinFixedDeltaTime = 0.0001f;
  static constexpr float kMaxTimeScale = 100.0f;

  // Precise clocks for schedulers (accumulated in double).
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static double realtimeAsDouble();

  // ---- driven by Engine ----
  static void Reset();
  static void BeginFrame(float unscaledDt);
  static void BeginFixedStep();  // advances fixedTime by one step
  static void EndFixedStep();
  // True when one more fixed step fits in the scaled time reached this frame.
  static bool FixedStepDue();
};

}  // namespace engine
