// Any text through the decimal cell-name reader: no crash; its answer is the plain reference
// reading (blanks trimmed, one sign, digits only, leading zeros dropped, within 32 bits), and
// a number's own decimal text reads back as the same number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "ui/lists/DecimalName.h"

namespace {

std::optional<std::int32_t> Reference(std::string s) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && blank(s.front())) s.erase(s.begin());
  while (!s.empty() && blank(s.back())) s.pop_back();
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) negative = s[0] == '-', s.erase(s.begin());
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  s.erase(0, std::min(s.find_first_not_of('0'), s.size() - 1));
  if (s.size() > 10) return std::nullopt;
  long long v = std::stoll(s);
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> got = hostui::ReadDecimalName(text);
  if (got != Reference(text)) std::abort();
  if (got && hostui::ReadDecimalName(std::to_string(*got)) != got) std::abort();
  return 0;
}
