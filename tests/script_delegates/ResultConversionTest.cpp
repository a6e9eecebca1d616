/*
 * Checks the conversion of Lua numbers, which are doubles, to the host's integer and character
 * types. Fractions are cut toward zero, NaN becomes 0 and out-of-range input has a defined result,
 * where a plain C++ cast would be undefined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "script_delegates/ResultConversion.h"

using namespace script::convert;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(ResultConversion, SignedTruncatesTowardZeroAndSaturates) {
  struct Case {
    double in;
    std::int32_t i32;
    std::int64_t i64;
  };
  // The last input is 2^63, one above the int64 maximum. That maximum is not exact as a double and
  // rounds up to 2^63, so the boundary needs its own case.
  const Case cases[] = {
      {2.9, 2, 2},
      {-2.9, -2, -2},
      {kNaN, 0, 0},
      {3e9, std::numeric_limits<std::int32_t>::max(), 3000000000},
      {-3e9, std::numeric_limits<std::int32_t>::min(), -3000000000},
      {1e19, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max()},
      {-kInf, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int64_t>::min()},
      {9223372036854775808.0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToInt32(c.in), c.i32) << c.in;
    EXPECT_EQ(ToInt64(c.in), c.i64) << c.in;
  }
}

TEST(ResultConversion, UnsignedAndCharacterWrapThroughInt64) {
  struct Case {
    double in;
    std::uint32_t u32;
    char16_t ch;
    std::uint64_t u64;
  };
  // 2^32 + 5 keeps its low 32 bits, 5, and 65536 + 66 keeps 66 as a character, 'B'. The int64
  // minimum has zero low bits, so -kInf gives 0 in the narrow types. ToUInt64 keeps 1e19 whole
  // because it still fits in 64 unsigned bits.
  const Case cases[] = {
      {-1, 4294967295u, 0xFFFF, std::numeric_limits<std::uint64_t>::max()},
      {65.7, 65, u'A', 65},
      {4294967296.0 + 5, 5, 5, 4294967301ull},
      {65536.0 + 66, 65602, u'B', 65602},
      {kNaN, 0, 0, 0},
      {1e19, 4294967295u, 0xFFFF, 10000000000000000000ull},  // int64 saturates before the wrap
      {1e30, 4294967295u, 0xFFFF, std::numeric_limits<std::uint64_t>::max()},
      {-kInf, 0, 0, 9223372036854775808ull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUInt32(c.in), c.u32) << c.in;
    EXPECT_EQ(ToChar(c.in), c.ch) << c.in;
    EXPECT_EQ(ToUInt64(c.in), c.u64) << c.in;
  }
}
