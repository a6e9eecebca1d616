/*
 * Reads text out of a loosely typed message and percent-encodes text byte by byte.
 */
#include "platform/NativeText.h"

namespace hostcore {

std::optional<std::string> NativeText(const std::any& arg) {
  if (const auto* t = std::any_cast<std::optional<std::string>>(&arg)) return *t;
  if (const auto* s = std::any_cast<std::string>(&arg)) return *s;
  return std::nullopt;
}

std::string PercentEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so a byte such as 0xE9 shifts to index 14 and gives "%E9"; a signed char could index
  // kHex negatively.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace hostcore
