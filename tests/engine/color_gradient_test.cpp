/*
 * Samples a colour gradient at chosen times and reads it from and writes it to JSON. Colour keys
 * and alpha keys form two separate tracks, so one result may take its colour and its alpha from
 * different times. Refused input is tested against a gradient with known keys, because a failed
 * setter or read must leave the old state whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ColorGradient.h"
#include "engine/Json.h"

namespace {

using engine::Color;
using engine::ColorGradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::GradientMode;

// The colour keys are passed out of time order on purpose, so the expected values hold only if
// SetKeys sorts them. Alpha falls from 1 at time 0 to 0 at time 1.
ColorGradient RedGreenBlue(GradientMode mode) {
  ColorGradient g;
  EXPECT_TRUE(g.SetKeys({{Color::blue(), 1}, {Color::red(), 0}, {Color::green(), 0.5f}}, {{1, 0}, {0, 1}}));
  g.SetMode(mode);
  return g;
}

struct Case {
  GradientMode mode;
  float t;
  Color want;
};

TEST(ColorGradient, EvaluatesBlendAndFixedWithTHeldToTheRange) {
  // Blend at 0.25 lies halfway between red at 0 and green at 0.5, giving (0.5, 0.5, 0), while
  // alpha has fallen a quarter of its way to 0.75. NAN samples like 0. Fixed at 0.01 takes green
  // from the key at 0.5 but alpha 0 from the key at 1.
  const std::vector<Case> cases = {
      {GradientMode::kBlend, 0, {1, 0, 0, 1}},
      {GradientMode::kBlend, 0.25f, {0.5f, 0.5f, 0, 0.75f}},
      {GradientMode::kBlend, 0.75f, {0, 0.5f, 0.5f, 0.25f}},
      {GradientMode::kBlend, 1, {0, 0, 1, 0}},
      {GradientMode::kBlend, -3, {1, 0, 0, 1}},
      {GradientMode::kBlend, 7, {0, 0, 1, 0}},
      {GradientMode::kBlend, NAN, {1, 0, 0, 1}},
      {GradientMode::kBlend, INFINITY, {0, 0, 1, 0}},
      // Fixed: the next key at or after t.
      {GradientMode::kFixed, 0, {1, 0, 0, 1}},
      {GradientMode::kFixed, 0.01f, {0, 1, 0, 0}},
      {GradientMode::kFixed, 0.5f, {0, 1, 0, 0}},
      {GradientMode::kFixed, 0.51f, {0, 0, 1, 0}},
      {GradientMode::kFixed, 2, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    const Color got = RedGreenBlue(c.mode).Evaluate(c.t);
    EXPECT_NEAR(got.r, c.want.r, 1e-6) << int(c.mode) << " " << c.t;
    EXPECT_NEAR(got.g, c.want.g, 1e-6) << int(c.mode) << " " << c.t;
    EXPECT_NEAR(got.b, c.want.b, 1e-6) << int(c.mode) << " " << c.t;
    EXPECT_NEAR(got.a, c.want.a, 1e-6) << int(c.mode) << " " << c.t;
  }
}

TEST(ColorGradient, KeysOutsideTheRangeAndTheDefaults) {
  ColorGradient g;
  EXPECT_TRUE(g.Evaluate(0.3f) == Color::white());  // a new gradient: white, opaque
  // Alpha keys alone, inside the range: held before the first and after the last.
  ASSERT_TRUE(g.SetKeys({}, {{0.2f, 0.25f}, {0.6f, 0.75f}}));
  EXPECT_TRUE(g.Evaluate(0) == Color(1, 1, 1, 0.2f));
  // Time 0.5 is midway between the alpha keys at 0.25 and 0.75, so alpha is midway between 0.2 and
  // 0.6. With no colour keys the colour stays white.
  EXPECT_TRUE(g.Evaluate(0.5f) == Color(1, 1, 1, 0.4f));
  EXPECT_TRUE(g.Evaluate(1) == Color(1, 1, 1, 0.6f));
  // Times outside 0..1 are held to it; two keys at one time: the later one wins after it.
  ASSERT_TRUE(g.SetKeys({{Color::black(), -5}, {Color::red(), 5}, {Color::green(), 1}}, {}));
  // Red's time 5 becomes 1 and ties with green. The tie keeps the order given, so red is still the
  // first key at 1.
  EXPECT_EQ(g.colorKeys()[0].time, 0.0f);
  EXPECT_EQ(g.colorKeys()[2].time, 1.0f);
  EXPECT_TRUE(g.Evaluate(1) == Color(1, 0, 0, 1));   // the first key at 1
  EXPECT_TRUE(g.Evaluate(0.5f) == Color(0.5f, 0, 0, 1));
}

TEST(ColorGradient, MoreThanEightKeysOrAnUnorderableTimeAreRefused) {
  ColorGradient g = RedGreenBlue(GradientMode::kBlend);
  const std::vector<GradientColorKey> nine(9, GradientColorKey(Color::white(), 0.5f));
  const std::vector<GradientAlphaKey> nineAlpha(9, GradientAlphaKey(1, 0.5f));
  // Eight keys pass even when they share one time: the limit is on the count, not on duplicates.
  EXPECT_TRUE(g.SetKeys(std::vector<GradientColorKey>(8, GradientColorKey(Color::black(), 0.5f)), {}));
  ASSERT_TRUE(g.SetKeys({{Color::red(), 0}}, {{0.5f, 0}}));
  EXPECT_FALSE(g.SetKeys(nine, {}));
  EXPECT_FALSE(g.SetKeys({}, nineAlpha));
  // An infinite key time is refused, unlike -5 or 5, which are held to the range, and unlike an
  // infinite t in Evaluate.
  EXPECT_FALSE(g.SetColorKeys({{Color::white(), NAN}}));
  EXPECT_FALSE(g.SetAlphaKeys({{1, INFINITY}}));
  ASSERT_EQ(g.colorKeys().size(), 1u);  // unchanged
  EXPECT_TRUE(g.Evaluate(0.9f) == Color(1, 0, 0, 0.5f));
}

TEST(ColorGradient, TemplateCodecRoundTripsAndRefusesWithoutChange) {
  using Codec = engine::FieldCodec<ColorGradient>;
  engine::Json doc;
  std::string error;
  ASSERT_TRUE(engine::Json::Parse(
      R"({"colorKeys": [[0, 0, 1, 1], [1, 0, 0, 0]], "alphaKeys": [[0.5, 0]], "mode": 1})", doc, error));
  ColorGradient g;
  ASSERT_TRUE(Codec::From(doc, g, nullptr));
  EXPECT_EQ(g.mode(), GradientMode::kFixed);
  ASSERT_EQ(g.colorKeys().size(), 2u);
  EXPECT_TRUE(g.Evaluate(0) == Color(1, 0, 0, 0.5f));  // sorted by time
  const engine::Json written = Codec::To(g);
  ColorGradient again;
  ASSERT_TRUE(Codec::From(written, again, nullptr));
  // Comparing the second dump with the first covers both tracks and the mode at once.
  EXPECT_EQ(Codec::To(again).Dump(), written.Dump());

  // A member left out keeps what the gradient had.
  ASSERT_TRUE(engine::Json::Parse(R"({"mode": 0})", doc, error));
  ASSERT_TRUE(Codec::From(doc, again, nullptr));
  EXPECT_EQ(again.colorKeys().size(), 2u);
  EXPECT_EQ(again.mode(), GradientMode::kBlend);

  std::string nineKeys = "[";
  for (int i = 0; i < 9; ++i) nineKeys += std::string(i ? "," : "") + "[1, 1, 1, 0.5]";
  nineKeys += "]";
  // Each text is valid JSON, so the refusal has to come from the codec. The last one pairs a time
  // too large for a float with a valid mode, which must not be applied on its own.
  for (const std::string& bad : {std::string(R"({"colorKeys": )") + nineKeys + "}", std::string(R"({"alphaKeys": [[1]]})"),
                                std::string(R"({"colorKeys": [[1, 1, 1]]})"), std::string(R"({"mode": 2})"),
                                std::string(R"({"colorKeys": {"a": 1}})"), std::string("[1, 2]"),
                                std::string(R"({"alphaKeys": [[1, 1e300]], "mode": 1})")}) {
    ASSERT_TRUE(engine::Json::Parse(bad, doc, error)) << bad;
    ColorGradient kept = RedGreenBlue(GradientMode::kBlend);
    const std::string before = Codec::To(kept).Dump();
    EXPECT_FALSE(Codec::From(doc, kept, nullptr)) << bad;
    EXPECT_EQ(Codec::To(kept).Dump(), before) << bad;
  }
}

}  // namespace
