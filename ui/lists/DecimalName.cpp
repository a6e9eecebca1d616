/*
 * Parses a node name as a signed 32-bit decimal number, returning nullopt instead of a partial
 * result.
 */
#include "ui/lists/DecimalName.h"

namespace hostui {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<std::int32_t> ReadDecimalName(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Rejects an empty or blank name and a lone sign.
  if (s.empty()) return std::nullopt;
  // Accumulated as a negative number, whose range holds the most negative value too.
  std::int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 - (c - '0');
    // Checking after each digit stops a long name before the 64-bit value can overflow.
    if (value < -2147483648ll) return std::nullopt;
  }
  if (!negative) {
    // 2147483648 is refused here, while -2147483648 passes.
    if (value < -2147483647ll) return std::nullopt;
    value = -value;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace hostui
