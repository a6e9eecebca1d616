/*
 * Tests a name purely as text, whole-name checks first and then each "/"-separated part, and
 * answers with the first reason found.
 */
#include "engine/RelativeName.h"

#include <cctype>

namespace engine {

std::optional<std::string> RelativeNameRefusal(std::string_view name) {
  if (name.empty()) return "empty name";
  if (name.find('\0') != std::string_view::npos) return "NUL in name";
  if (name.find('\\') != std::string_view::npos) return "backslash in name";
  if (name.front() == '/') return "absolute name";
  // The cast matters: isalpha is undefined for negative char values.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    return "drive letter in name";
  std::size_t start = 0;
  // Inclusive, so a trailing slash is caught: "a/" reaches start 2 with size 2, an empty part.
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part == "..") return "\"..\" in name";
    if (part.empty() || part == ".") return "empty component in name";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return std::nullopt;
}

std::string PrintableName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
  for (char c : name) shown += std::isprint(static_cast<unsigned char>(c)) || (c & 0x80) ? c : '?';
  return shown;
}

}  // namespace engine
