#pragma once
// Case folding of ASCII letters only: asset paths, key names and encoding names compare this
// way, whatever the locale, and bytes above 0x7F (UTF-8) pass through untouched.

#include <string>
#include <string_view>

namespace engine {

inline std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace engine
