#pragma once
// Random: the engine's one random service. Every draw of the engine and the host (shake and
// punch directions, effects, games) comes from this generator, so a seeded run repeats on
// every machine: the generator and each mapping below are our own, with no standard-library
// distribution in between (those differ between library versions).
//
// Generator: xoshiro128** (32-bit output, 128-bit state); InitState(seed) fills the state
// from four splitmix32 steps of the seed (an all-zero state cannot come out of it).
// Mappings of one 32-bit draw u:
//   value()          (u >> 8) / (2^24 - 1), in [0, 1] with both ends reachable
//   Range(int a, b)  a + floor(u * (b - a) / 2^32), in [a, b); a when b <= a
//   Range(float a,b) a + (b - a) * value(), in [a, b] (either order)
//   insideUnitCircle / insideUnitSphere: each coordinate 2 * value() - 1, repeated until the
//   point lies within radius 1 (rejection, so the same draws give the same point).
// The engine seeds it from the clock when it is made; `hall run --fixed-step` seeds it with
// kFixedStepSeed. Main thread only.

#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Random {
 public:
  Random() = delete;

  static constexpr std::uint32_t kFixedStepSeed = 20200101;

  static void InitState(std::uint32_t seed);
  // The seed given last (InitState or the clock).
  static std::uint32_t seed();
  static void SeedFromClock();

  static std::uint32_t NextUInt();
  static float value();
  static int Range(int min, int max);
  static float Range(float min, float max);
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  // A direction: insideUnitSphere scaled to length 1 (points too near the centre redrawn).
  static Vector3 onUnitSphere();
};

}  // namespace engine
