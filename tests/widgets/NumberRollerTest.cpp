// The number roller: display forms, rolls frame by frame, the mended cases and the binding.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "tests/widgets/WidgetsFixture.h"
#include "ui/NumberRoller.h"

namespace {

using hostui::NumberRoller;

// Drives a NumberRoller that sits on the same node as a Text, and reads the result back from the
// label. SetUp builds the pair for each test. A test then sets a value or starts a roll, lets
// Frames step the engine, and compares the label strings with the roller's own text and target.
// Rolls advance in frames, so what RollTo and RollBy start shows up after a Step, while
// GetFinalNum answers at once.
class NumberRollerTest : public WidgetsFixture {
 protected:
  // The base SetUp comes first because NodeNamed needs its root node and script state.
  void SetUp() override {
    WidgetsFixture::SetUp();
    node_ = NodeNamed("score");
    label_ = node_->AddComponent<engine::Text>();
    roller_ = node_->AddComponent<NumberRoller>();
  }
  // The label after each of `frames` frames at 50 fps.
  std::vector<std::string> Frames(int frames) {
    std::vector<std::string> out;
    // The label is read after the step, so entry i is the state after i + 1 frames.
    for (int i = 0; i < frames; ++i) {
      Step();
      out.push_back(label_->text());
    }
    return out;
  }
  engine::Node* node_ = nullptr;
  engine::Text* label_ = nullptr;
  NumberRoller* roller_ = nullptr;
};

TEST_F(NumberRollerTest, DisplayForms) {
  struct Case {
    bool unit, split;
    std::string value, shown;
  };
  const std::vector<Case> cases = {
      {false, true, "1234567", "1,234,567"},
      {false, true, "-1234567", "-1,234,567"},
      {false, true, "999", "999"},
      {false, true, " +42 ", "42"},
      {false, false, "1234567", "1234567"},
      {true, true, "12345678", "12,345,678"},  // 8 characters: not longer than 8
      {true, true, "123456789", "123.46M"},
      {true, true, "-12345678", "-12.35M"},    // the sign counts
      {true, true, "123456789012", "123.46B"},
      {true, true, "123456789012345", "123.46T"},
      {true, false, "1234567", "1234567"},
      // Not a decimal 64-bit integer: shown as written.
      {false, true, "12ab", "12ab"},
      {true, true, "99999999999999999999", "99999999999999999999"},
      {false, true, "", ""},
  };
  // One roller serves every case, so both switches are set before SetText formats the value with
  // them.
  for (const Case& c : cases) {
    roller_->_useUnit = c.unit;
    roller_->_useSplit = c.split;
    roller_->SetText(c.value);
    EXPECT_EQ(label_->text(), c.shown) << c.value;
    // text() keeps the string exactly as given: " +42 " stays so while the label shows "42".
    EXPECT_EQ(roller_->text(), c.value);
  }
}

TEST_F(NumberRollerTest, RollToRisesFrameByFrameThenShowsTheExactTarget) {
  roller_->SetText("0");
  roller_->RollTo(1000, 2);
  EXPECT_EQ(roller_->GetFinalNum(), 1000);
  // Two seconds at 0.02 s are 100 frames; one more absorbs the rounding of the summed floats.
  const std::vector<std::string> shown = Frames(101);
  std::int64_t last = 0;
  int rising = 0;
  // Stops at the first "1,000", so the landing on the target is not counted as a rising step.
  for (std::size_t i = 0; i + 1 < shown.size() && shown[i] != "1,000"; ++i) {
    std::int64_t v = 0;
    std::string plain = shown[i];
    std::erase(plain, ',');
    ASSERT_TRUE(NumberRoller::ParseInt64(plain, v)) << shown[i];
    EXPECT_GE(v, last);
    // 1000 over 100 frames is 10 a frame. The label shows whole numbers, which can move a step by
    // 1, and the 0.01 is float slack.
    EXPECT_NEAR(double(v - last), 10, 1.01) << i;
    last = v;
    ++rising;
  }
  EXPECT_GE(rising, 98);
  EXPECT_LE(rising, 100);
  EXPECT_EQ(shown.back(), "1,000");
  EXPECT_EQ(roller_->text(), "1000");
  EXPECT_FALSE(roller_->rolling());
  EXPECT_EQ(roller_->GetFinalNum(), 1000);
}

TEST_F(NumberRollerTest, RollByTwiceInAFrameAddsToTheTarget) {
  roller_->SetText("0");
  roller_->RollBy(100, 1);
  // The second call adds to the pending target, 100 + 100. Counting from the value shown, still 0,
  // would give 100.
  roller_->RollBy(100, 1);
  EXPECT_EQ(roller_->GetFinalNum(), 200);
  Frames(51);
  EXPECT_EQ(roller_->text(), "200");
  // Rolling to the value shown ends at the next frame.
  roller_->RollTo(200, 5);
  Frames(1);
  EXPECT_FALSE(roller_->rolling());
  EXPECT_EQ(roller_->text(), "200");
}

TEST_F(NumberRollerTest, ATimeThatIsNoPositiveNumberFinishesNextFrameEvenWhenTimeStands) {
  // 1e-45f is above zero but subnormal, and its reciprocal overflows a float to infinity.
  for (float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                     1e-45f}) {
    // With the time scale at 0 a frame adds no game time, so a roll that waited for time to pass
    // would never end.
    engine::Time::SetTimeScale(0);
    roller_->SetText("5");
    roller_->RollTo(77, time);
    Frames(1);
    EXPECT_EQ(roller_->text(), "77") << time;
    EXPECT_FALSE(roller_->rolling()) << time;
  }
  // The time scale is global and would otherwise stay 0 for later tests.
  engine::Time::SetTimeScale(1);
}

TEST_F(NumberRollerTest, TheWholeRangeRollsOneWayAndEndsExactly) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  roller_->_useSplit = false;
  // The distance from kMin to kMax is 2^64 - 1, which does not fit in a signed 64-bit integer.
  roller_->RollFromTo(kMin, kMax, 1);
  std::int64_t last = kMin;
  for (const std::string& s : Frames(51)) {  // 50 steps of 0.02 fall short of 1 in floats
    std::int64_t v = 0;
    ASSERT_TRUE(NumberRoller::ParseInt64(s, v)) << s;
    EXPECT_GE(v, last);
    last = v;
  }
  EXPECT_EQ(roller_->text(), std::to_string(kMax));
  // Back down; and RollBy beyond the top saturates there.
  roller_->RollTo(kMin, 1);
  Frames(51);
  EXPECT_EQ(roller_->text(), std::to_string(kMin));
  roller_->SetText(std::to_string(kMax - 1));
  // kMax - 1 plus kMax would overflow, so the target is held at kMax.
  roller_->RollBy(kMax, 1);
  EXPECT_EQ(roller_->GetFinalNum(), kMax);
}

TEST_F(NumberRollerTest, GarbageTextReadsAsZeroToRolls) {
  roller_->SetText("lots");
  EXPECT_EQ(label_->text(), "lots");
  EXPECT_EQ(roller_->GetFinalNum(), 0);
  roller_->RollBy(10, 0);
  Frames(1);
  EXPECT_EQ(label_->text(), "10");
}

TEST_F(NumberRollerTest, ScriptsRollWithInt64Values) {
  Run(R"(
    roller = score:GetComponent(NumberRoller)
    roller.text = "1234567"
    assert(roller.text == "1234567")
    roller._useUnit = true
    roller:RollTo(987654321000LL, 1)
    assert(roller:GetFinalNum() == 987654321000LL)
    local units = roller._useUnitConfig
    assert(units.Length == 3 and units[1].unitName == "B")
  )");
  Step(51);
  EXPECT_EQ(label_->text(), "987.65B");
  EXPECT_EQ(Eval<std::int64_t>("roller:GetFinalNum()"), 987654321000LL);
  // 1125 / 1000 is 1.125, which binary holds exactly. Rounding half to even would show 1.12.
  Run(R"(roller._useUnitConfig = {NumberRoller_UnitConfig.New("K", 1000, 3)} roller.text = "1125")");
  EXPECT_EQ(label_->text(), "1.13K");  // an exact half rounds away from zero
  Run(R"(roller.text = "-1125")");
  EXPECT_EQ(label_->text(), "-1.13K");
  Run("assert(roller._bindText == score:GetComponent(Engine.UI.Text))");
}

}  // namespace
