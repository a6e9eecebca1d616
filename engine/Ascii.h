#pragma once
// ASCII-only text helpers: asset paths, key names, list lines and encoding names are handled
// this way, whatever the locale, and bytes above 0x7F (UTF-8) pass through untouched.

#include <string>
#include <string_view>

namespace engine {

inline std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Without leading and trailing ASCII white space (space, \t, \n, \v, \f, \r).
inline std::string_view AsciiTrim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const std::size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace engine
