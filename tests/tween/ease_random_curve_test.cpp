// Ease curves against the published formulas, the random service's frozen sequence and
// ranges, and the animation curve's evaluation.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/tween/Ease.h"

namespace {

using engine::tween::EaseValue;
constexpr double kPi = 3.14159265358979323846;

// Four parabolas joined end to end, each later one shifted so its lowest point sits in the middle
// of its bounce. For t = 0.5 the second applies: 0.5 - 1.5 / 2.75 is about -0.04545, which gives
// 0.015625 + 0.75 = 0.765625.
double OutBounce(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
  if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

// Robert Penner's equations, written as he published them (b = 0, c = 1, d = 1).
const std::vector<std::function<double(double)>>& Penner() {
  static const double s = 1.70158, s2 = 1.70158 * 1.525;
  static const std::vector<std::function<double(double)>> f = {
      [](double t) { return -std::cos(t * (kPi / 2)) + 1; },
      [](double t) { return std::sin(t * (kPi / 2)); },
      [](double t) { return -0.5 * (std::cos(kPi * t) - 1); },
      [](double t) { return t * t; },
      [](double t) { return -t * (t - 2); },
      [](double t) { t *= 2; return t < 1 ? 0.5 * t * t : -0.5 * ((t - 1) * (t - 3) - 1); },
      [](double t) { return t * t * t; },
      [](double t) { t -= 1; return t * t * t + 1; },
      [](double t) { t *= 2; if (t < 1) return 0.5 * t * t * t; t -= 2; return 0.5 * (t * t * t + 2); },
      [](double t) { return t * t * t * t; },
      [](double t) { t -= 1; return -(t * t * t * t - 1); },
      [](double t) { t *= 2; if (t < 1) return 0.5 * t * t * t * t; t -= 2; return -0.5 * (t * t * t * t - 2); },
      [](double t) { return t * t * t * t * t; },
      [](double t) { t -= 1; return t * t * t * t * t + 1; },
      [](double t) { t *= 2; if (t < 1) return 0.5 * t * t * t * t * t; t -= 2; return 0.5 * (t * t * t * t * t + 2); },
      [](double t) { return std::pow(2, 10 * (t - 1)); },
      [](double t) { return -std::pow(2, -10 * t) + 1; },
      [](double t) { t *= 2; if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1)); return 0.5 * (-std::pow(2, -10 * (t - 1)) + 2); },
      [](double t) { return -(std::sqrt(1 - t * t) - 1); },
      [](double t) { t -= 1; return std::sqrt(1 - t * t); },
      [](double t) { t *= 2; if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1); t -= 2; return 0.5 * (std::sqrt(1 - t * t) + 1); },
      [](double t) { const double p = 0.3, a = p / 4; t -= 1; return -(std::pow(2, 10 * t) * std::sin((t - a) * (2 * kPi) / p)); },
      [](double t) { const double p = 0.3, a = p / 4; return std::pow(2, -10 * t) * std::sin((t - a) * (2 * kPi) / p) + 1; },
      [](double t) {
        const double p = 0.45, a = p / 4;
        // Maps 0..1 to -1..1; at the middle both branches give 0.5, since the sine is -1 there.
        t = t * 2 - 1;
        if (t < 0) return -0.5 * (std::pow(2, 10 * t) * std::sin((t - a) * (2 * kPi) / p));
        return std::pow(2, -10 * t) * std::sin((t - a) * (2 * kPi) / p) * 0.5 + 1;
      },
      [](double t) { return t * t * ((s + 1) * t - s); },
      [](double t) { t -= 1; return t * t * ((s + 1) * t + s) + 1; },
      [](double t) { t *= 2; if (t < 1) return 0.5 * (t * t * ((s2 + 1) * t - s2)); t -= 2; return 0.5 * (t * t * ((s2 + 1) * t + s2) + 2); },
      [](double t) { return 1 - OutBounce(1 - t); },
      [](double t) { return OutBounce(t); },
      [](double t) { return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) * 0.5 : OutBounce(2 * t - 1) * 0.5 + 0.5; },
  };
  return f;
}

// The comparison is exact, so a curve may leave no residue at either end. Codes up to 40 include
// 36 and above, which are linear.
TEST(Ease, EveryCodeStartsAtZeroAndEndsAtOne) {
  for (int code = 0; code <= 40; ++code) {
    EXPECT_EQ(EaseValue(code, 0), 0.0f) << code;
    EXPECT_EQ(EaseValue(code, 1), 1.0f) << code;
  }
}

TEST(Ease, PennerFamiliesMatchThePublishedFormulas) {
  const auto& f = Penner();
  ASSERT_EQ(f.size(), 30u);
  // Table entry i stands for code i + 2, so the order of the lambdas matters. The ends 0 and 1 are
  // left out because the raw formulas can miss them: exponential in at t = 0 is 2^-10, about
  // 0.001, while EaseValue must give exactly 0.
  for (int i = 0; i < 30; ++i)
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.9})
      EXPECT_NEAR(EaseValue(i + 2, static_cast<float>(t)), f[static_cast<size_t>(i)](t), 2e-4) << "code " << i + 2 << " t " << t;
}

TEST(Ease, DefaultLinearAndUnknownCodes) {
  struct Case { int code; float t; float want; };
  // Code 0 must act like code 6, quadratic out: -0.5 * (0.5 - 2) = 0.75. Codes 1, 36, 99 and -4
  // return t unchanged.
  for (const Case& c : std::vector<Case>{{0, 0.5f, 0.75f}, {6, 0.5f, 0.75f}, {1, 0.3f, 0.3f}, {36, 0.3f, 0.3f},
                                         {99, 0.7f, 0.7f}, {-4, 0.7f, 0.7f}})
    EXPECT_NEAR(EaseValue(c.code, c.t), c.want, 1e-6) << c.code;
}

TEST(Ease, FlashSwingsAnOddNumberOfTimes) {
  // Plain flash: up, down, up at even steps.
  EXPECT_NEAR(EaseValue(32, 1.0f / 3), 1.0f, 1e-5);
  // Halfway down the second swing, which runs from 1 at t = 1/3 to 0 at t = 2/3.
  EXPECT_NEAR(EaseValue(32, 0.5f), 0.5f, 1e-5);
  EXPECT_NEAR(EaseValue(32, 2.0f / 3), 0.0f, 1e-5);
  // In crowds the swings towards the end, out towards the start.
  EXPECT_LT(EaseValue(33, 1.0f / 3), EaseValue(32, 1.0f / 3));
  // Quadratic out reaches 1 - 2/3 = 1/3 at this t, and 1/3 is where the plain flash has its first
  // peak.
  EXPECT_NEAR(EaseValue(34, 1 - std::sqrt(2.0f / 3)), 1.0f, 1e-4);
  for (int code = 32; code <= 35; ++code)
    for (float t = 0; t <= 1; t += 0.05f) {
      EXPECT_GE(EaseValue(code, t), 0.0f);
      EXPECT_LE(EaseValue(code, t), 1.0f);
    }
}

TEST(Random, ASeedGivesAFrozenSequence) {
  engine::Random::InitState(12345);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 4; ++i) first.push_back(engine::Random::NextUInt());
  // Frozen: these numbers must never change, or seeded runs stop repeating.
  EXPECT_EQ(first, (std::vector<std::uint32_t>{518667457u, 440444462u, 4232892992u, 3757857622u}));
  // Seeding again replays the sequence from its first number, and drawing does not alter the seed
  // that is reported.
  engine::Random::InitState(12345);
  EXPECT_EQ(engine::Random::NextUInt(), first[0]);
  EXPECT_EQ(engine::Random::seed(), 12345u);
  engine::Random::InitState(12345);
  const float v = engine::Random::value();
  // value() keeps the top 24 bits of a draw, as many as a float holds exactly, and divides by 2^24
  // - 1, so 1 itself can come out.
  EXPECT_FLOAT_EQ(v, static_cast<float>(first[0] >> 8) / 16777215.0f);
}

TEST(Random, RangesStayInside) {
  engine::Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its maximum, while the float range may reach it.
    const int r = engine::Random::Range(-2, 3);
    ASSERT_GE(r, -2);
    ASSERT_LT(r, 3);
    seen.insert(r);
    const float f = engine::Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    const float u = engine::Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    ASSERT_LE(engine::Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_LE(engine::Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(engine::Random::onUnitSphere().magnitude(), 1.0f, 1e-5);
  }
  EXPECT_EQ(seen.size(), 5u);  // every value below max is reached
  // An empty or reversed range answers its minimum.
  EXPECT_EQ(engine::Random::Range(4, 4), 4);
  EXPECT_EQ(engine::Random::Range(4, -9), 4);
  // The span here is 2^32 - 1, too wide for a signed 32-bit difference.
  const int wide = engine::Random::Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(AnimationCurve, Evaluation) {
  using engine::AnimationCurve;
  using engine::CurveKey;
  using engine::CurveWrap;
  const AnimationCurve def = AnimationCurve::EaseInOut01();
  // Two keys with flat tangents give smoothstep; at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
  for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) EXPECT_NEAR(def.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6) << t;
  EXPECT_EQ(def.Evaluate(-1), 0.0f);  // held
  EXPECT_EQ(def.Evaluate(7), 1.0f);

  // Tangents: a straight line from slope-1 tangents.
  const AnimationCurve line({CurveKey(0, 0, 1, 1), CurveKey(2, 2, 1, 1)});
  // The keys lie 2 apart, so the slopes must be scaled by that distance for the cubic to come out
  // straight.
  EXPECT_NEAR(line.Evaluate(0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(line.Evaluate(1.5f), 1.5f, 1e-6);

  AnimationCurve wrap = AnimationCurve::EaseInOut01();
  wrap.SetPostWrapMode(CurveWrap::kLoop);
  wrap.SetPreWrapMode(CurveWrap::kPingPong);
  // Only the part past a whole cycle counts: 1.25 reads as 0.25 and 3.5 as 0.5.
  EXPECT_NEAR(wrap.Evaluate(1.25f), def.Evaluate(0.25f), 1e-6);
  EXPECT_NEAR(wrap.Evaluate(3.5f), def.Evaluate(0.5f), 1e-6);
  EXPECT_NEAR(wrap.Evaluate(-0.25f), def.Evaluate(0.25f), 1e-6);  // mirrored
  // One more fold: 1.25 before the start runs back from 1 to 0.75.
  EXPECT_NEAR(wrap.Evaluate(-1.25f), def.Evaluate(0.75f), 1e-6);
  // Infinity has no place in a cycle, so even a looping curve answers its last value.
  EXPECT_EQ(wrap.Evaluate(INFINITY), 1.0f);

  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  EXPECT_EQ(AnimationCurve({CurveKey(3, 4)}).Evaluate(-10), 4.0f);
}

TEST(AnimationCurve, KeyEditing) {
  engine::AnimationCurve c = engine::AnimationCurve::EaseInOut01();
  // Adding and moving answer the key's index after sorting, or -1 when refused; 0.5 falls between
  // the keys at 0 and 1.
  EXPECT_EQ(c.AddKey(0.5f, 2), 1);
  EXPECT_EQ(c.AddKey(0.5f, 3), -1);  // that time is taken
  EXPECT_NEAR(c.Evaluate(0.5f), 2, 1e-6);
  EXPECT_EQ(c.MoveKey(1, engine::CurveKey(2, 5)), 2);  // now the last key
  // The key at index 1 now sits at time 1, so key 0 cannot move there; index 9 below does not
  // exist.
  EXPECT_EQ(c.MoveKey(0, engine::CurveKey(1, 0)), -1);
  EXPECT_EQ(c.MoveKey(9, engine::CurveKey(3, 0)), -1);
  EXPECT_NEAR(c.Evaluate(2), 5, 1e-6);
  EXPECT_TRUE(c.RemoveKey(2));
  EXPECT_FALSE(c.RemoveKey(2));
  EXPECT_EQ(c.length(), 2);
  EXPECT_EQ(c.AddKey(NAN, 1), -1);
}

TEST(AnimationCurve, TemplateCodecRoundTripsAndRefuses) {
  using engine::AnimationCurve;
  using Codec = engine::FieldCodec<AnimationCurve>;
  engine::Json doc;
  std::string error;
  // A key is written as time and value, with the two tangents optional; these two are out of time
  // order.
  ASSERT_TRUE(engine::Json::Parse(R"({"keys": [[1, 1], [0, 0, 0.5, 0.5]], "postWrapMode": 2})", doc, error));
  AnimationCurve c;
  ASSERT_TRUE(Codec::From(doc, c, nullptr));
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[0].outTangent, 0.5f);  // sorted by time
  EXPECT_EQ(c.postWrapMode(), engine::CurveWrap::kPingPong);
  AnimationCurve back;
  ASSERT_TRUE(Codec::From(Codec::To(c), back, nullptr));
  EXPECT_EQ(back.keys().size(), 2u);
  EXPECT_EQ(back.postWrapMode(), engine::CurveWrap::kPingPong);
  for (const char* bad : {R"("x")", R"({"keys": [[1]]})", R"({"keys": [[0, 0]], "preWrapMode": 5})", R"([[0, "a"]])"}) {
    ASSERT_TRUE(engine::Json::Parse(bad, doc, error)) << bad;
    // The target starts with two keys so that a partial write would show: the third text holds one
    // good key before its bad wrap mode, and storing that key early would leave a length of 1.
    AnimationCurve untouched = AnimationCurve::EaseInOut01();
    EXPECT_FALSE(Codec::From(doc, untouched, nullptr)) << bad;
    EXPECT_EQ(untouched.length(), 2) << bad;
  }
}

}  // namespace
