#include "script_delegates/ResultConversion.h"

#include <cmath>
#include <limits>

namespace script::convert {

namespace {
constexpr double kTwo63 = 9223372036854775808.0;   // 2^63, exactly representable
constexpr double kTwo64 = 18446744073709551616.0;  // 2^64
}  // namespace

std::int64_t ToInt64(double d) {
  if (std::isnan(d)) return 0;
  if (d >= kTwo63) return std::numeric_limits<std::int64_t>::max();
  if (d <= -kTwo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

std::uint64_t ToUInt64(double d) {
  if (std::isnan(d)) return 0;
  if (d >= kTwo64) return std::numeric_limits<std::uint64_t>::max();
  if (d >= kTwo63) return static_cast<std::uint64_t>(d);
  return static_cast<std::uint64_t>(ToInt64(d));
}

std::int32_t ToInt32(double d) {
  const std::int64_t v = ToInt64(d);
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::uint32_t ToUInt32(double d) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ToInt64(d))); }

char16_t ToChar(double d) { return static_cast<char16_t>(static_cast<std::uint64_t>(ToInt64(d)) & 0xFFFFu); }

}  // namespace script::convert
