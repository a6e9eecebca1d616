/*
 * Draws pseudo-random numbers from one xoshiro128** state shared by the whole process. The other
 * draws are built on NextUInt, so a seed repeats a sequence only when the same calls follow in the
 * same order.
 */
#include "engine/Random.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t SplitMix32(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

std::uint32_t ClockSeed() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

struct State {
  std::uint32_t s[4] = {0, 0, 0, 0};
  std::uint32_t seed = 0;
  State() { Seed(ClockSeed()); }
  void Seed(std::uint32_t value) {
    seed = value;
    std::uint32_t x = value;
    for (auto& word : s) word = SplitMix32(x);
    // An all-zero state would stay zero under NextUInt's xors and shifts and give 0 forever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
  }
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { S().Seed(seed); }

std::uint32_t Random::seed() { return S().seed; }

void Random::SeedFromClock() { S().Seed(ClockSeed()); }

std::uint32_t Random::NextUInt() {
  std::uint32_t* s = S().s;
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

// The top 24 bits, 0 to 16777215, fit a float exactly; dividing by the largest makes both 0 and 1
// possible.
float Random::value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, as max - min can overflow int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Scales the draw to 0..span-1, so max is excluded: with span 10, a draw of 0x80000000 gives 5
  // and 0xFFFFFFFF gives 9.
  const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 Random::insideUnitCircle() {
  // Points of the square outside the circle are drawn again, which keeps the rest evenly spread,
  // so the number of draws varies.
  for (;;) {
    const Vector2 p{2 * value() - 1, 2 * value() - 1};
    if (p.sqrMagnitude() <= 1) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    const Vector3 p{2 * value() - 1, 2 * value() - 1, 2 * value() - 1};
    if (p.sqrMagnitude() <= 1) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    const Vector3 p = insideUnitSphere();
    const float m2 = p.sqrMagnitude();
    // Points within about 0.001 of the centre are redrawn, so the division never meets a zero
    // length.
    if (m2 > 1e-6f) return p / std::sqrt(m2);
  }
}

}  // namespace engine
