/*
 * Checks the static number, text, random, clock and URL helpers of Util, mostly through tables
 * that pair an input with its expected result and are walked by one loop. Failed conversions are
 * told apart by exception type: std::invalid_argument for text that is no number of the wanted
 * kind, std::overflow_error for a value outside the target integer type. The value streamed after
 * an expectation names the failing row. The tests are plain TESTs without a fixture and depend on
 * no earlier one.
 */
#include <cmath>
#include <limits>

#include "startup/Util.h"
#include "UtilFixture.h"

namespace utiltest {
namespace {

using hostcore::Util;

TEST(NumbersTest, ConversionsRoundHalfToEven) {
  // Exact halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; other values go to the
  // nearest integer, -3.7 to -4.
  const std::pair<double, std::int32_t> ints[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.7, -4}, {0.49999, 0}};
  for (const auto& [value, expected] : ints) {
    EXPECT_EQ(Util::Int(value), expected) << value;
    EXPECT_EQ(Util::Long(value), expected) << value;
  }
  // 2^53 + 1 has no double of its own, so the literal is already 9007199254740992 before the call.
  EXPECT_EQ(Util::Long(9007199254740993.0), 9007199254740992);
  EXPECT_EQ(Util::Int(" -7 "), -7);
  EXPECT_EQ(Util::Int("+12"), 12);
  EXPECT_EQ(Util::Long("9223372036854775807"), INT64_MAX);
  for (const char* bad : {"1.5", "abc", "", "+-1", "1 2"}) EXPECT_THROW(Util::Int(bad), std::invalid_argument) << bad;
  EXPECT_THROW(Util::Int(3e9), std::overflow_error);
  EXPECT_THROW(Util::Int("2147483648"), std::overflow_error);
  EXPECT_THROW(Util::Long(1e19), std::overflow_error);

  // The rounding works on the float value: 1.005f lies just below 1.005, 2.345f just above.
  const std::pair<double, float> floats[] = {{1.005, 1.0f}, {2.345, 2.35f}, {0.125, 0.12f}, {-1.5, -1.5f}, {3.14159, 3.14f}};
  // 0.125 is exact in binary and therefore a true tie, which goes to the even digit: 0.12.
  for (const auto& [value, expected] : floats) EXPECT_EQ(Util::Float(value), expected) << value;
  EXPECT_EQ(Util::Float(" 2.345"), 2.35f);
  EXPECT_THROW(Util::Float("two"), std::invalid_argument);

  // Text beyond the double range reads as the nearest value, as text beyond the float range does.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::pair<const char*, float> extremes[] = {{"1e39", kInf}, {"1e400", kInf}, {"-1e400", -kInf}, {"1e-400", 0.0f}};
  for (const auto& [text, expected] : extremes) EXPECT_EQ(Util::Float(text), expected) << text;
  // Negative zero compares equal to zero, so only the sign bit shows that the minus survived the
  // underflow.
  EXPECT_TRUE(std::signbit(Util::Float("-1e-400")));
}

TEST(NumbersTest, TextOfValues) {
  // The switch to an exponent lies between 1e14 and 1e15 at the top and between 0.0001 and 1.5e-5
  // at the bottom; the exponent has at least two digits.
  const std::pair<double, const char*> cases[] = {{1.5, "1.5"},     {3, "3"},           {-0.25, "-0.25"},
                                                  {0.1, "0.1"},     {1e14, "100000000000000"}, {1e15, "1E+15"},
                                                  {0.0001, "0.0001"}, {1.5e-5, "1.5E-05"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(Util::String(value), text);
  EXPECT_EQ(Util::String(true), "True");
  EXPECT_TRUE(Util::IsNullOrEmpty(std::nullopt));
  EXPECT_TRUE(Util::IsNullOrEmpty(""));
  EXPECT_FALSE(Util::IsNullOrEmpty(" "));
}

TEST(NumbersTest, RandomStaysInItsRange) {
  bool sawMin = false, sawLast = false;
  // The integer range excludes its upper bound while the float range may include it. With three
  // possible integers, 2000 draws make missing the first or last one practically impossible.
  for (int i = 0; i < 2000; ++i) {
    const int r = Util::Random(3, 6);
    ASSERT_GE(r, 3);
    ASSERT_LT(r, 6);
    sawMin |= r == 3;
    sawLast |= r == 5;
    const float f = Util::RandomF(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawLast);
  EXPECT_EQ(Util::Random(4, 4), 4);
  EXPECT_EQ(Util::RandomF(2.0f, 2.0f), 2.0f);
}

TEST(NumbersTest, ClockReadingsAgree) {
  const std::int64_t ms = Util::GetTime();
  EXPECT_GT(ms, 1'600'000'000'000);
  EXPECT_LE(std::abs(Util::GetTimeStamp(false) - ms), 1000);
  EXPECT_LE(std::abs(Util::GetTimeStamp(true) - ms / 1000), 2);
}

TEST(NumbersTest, TimeFormatInDaysAndHoursRoundedUp) {
  // 90001 seconds are one day and 3601 seconds, and the started second hour counts in full. Text
  // that is no whole number gives an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"90000", "1天1小时"}, {"86400", "1天0小时"}, {"90001", "1天2小时"}, {"3599", "0天1小时"},
      {"0", "0天0小时"},     {"abc", ""},           {"", ""},              {"1.5", ""}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(Util::GetTimeFormat(seconds), text) << seconds;
}

TEST(NumbersTest, MergeChipByDigitCount) {
  // The unit follows the number of characters, minus sign included: 12345678 has 8 and is grouped,
  // -12345678 has 9 and becomes millions. Rows of 12 characters use B, 15 to 17 use T, and from 18
  // on the text is pinned at 99999.99T. Rounding comes after that choice, so 99999999999 reads
  // 100000.00M. Halves move away from zero: 100005000 is 100.005M and gives 100.01M.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {12345678, "12,345,678"},
      {-1234567, "-1,234,567"},
      {123456789, "123.46M"},
      {-12345678, "-12.35M"},
      {100005000, "100.01M"},
      {123455000, "123.46M"},
      {-100005000, "-100.01M"},
      {100004999, "100.00M"},
      {100005000000, "100.01B"},
      {100005000000000, "100.01T"},
      {99999999999, "100000.00M"},
      {123456789012, "123.46B"},
      {123456789012345, "123.46T"},
      {99999999999999999, "100000.00T"},
      {999999999999999999, "99999.99T"},
      {-99999999999999999, "-99999.99T"},
      {INT64_MIN, "-99999.99T"},
  };
  for (const auto& [amount, text] : cases) EXPECT_EQ(Util::MergeChip(amount), text) << amount;
}

TEST(NumbersTest, CheckHttpUrl) {
  // The scheme is matched without regard to case, and a scheme without a host is refused.
  const std::pair<const char*, bool> cases[] = {
      {"http://example.com/a?b=1", true}, {"HTTPS://example.com", true}, {"ftp://example.com", false},
      {"file:///etc/passwd", false},      {"example.com/path", false},   {"not a url", false},
      {"", false},                        {"http://", false}};
  for (const auto& [text, ok] : cases) EXPECT_EQ(Util::CheckHttpUrl(text), ok) << text;
}

}  // namespace
}  // namespace utiltest
