// Engine.Time: the frame clocks.

#include "engine/Time.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

// Publishes the engine's clocks to scripts as static values, read from Time on each access. The
// time scale, the fixed step and the target frame rate can be assigned; the other entries can only
// be read.
void RegisterEngineTime(Binder& b) {
  using engine::Time;
  // The unary plus before the frameCount lambda turns it into a plain function pointer. As a
  // double, the count stays exact up to 2^53.
  b.BeginClass<Time>("Time")
      .StaticGetter("time", &Time::time)
      .StaticGetter("deltaTime", &Time::deltaTime)
      .StaticGetter("unscaledTime", &Time::unscaledTime)
      .StaticGetter("unscaledDeltaTime", &Time::unscaledDeltaTime)
      .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale)
      .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::SetFixedDeltaTime)
      .StaticGetter("fixedTime", &Time::fixedTime)
      // A plain number: scripts format and compare frame counts as numbers.
      .StaticGetter("frameCount", +[] { return static_cast<double>(Time::frameCount()); })
      .StaticGetter("realtimeSinceStartup", &Time::realtimeSinceStartup)
      .StaticProperty("targetFrameRate", &Time::targetFrameRate, &Time::SetTargetFrameRate);
}

}  // namespace script
