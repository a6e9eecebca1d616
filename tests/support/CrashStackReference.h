#pragma once
// The crash reporter's frame rewriting and stack cleaning written the plain way, one
// replacement and one line at a time: what the one-pass versions must give, byte for byte.

#include <string>
#include <string_view>

#include "engine/Ascii.h"

namespace crashref {

inline std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
    s.replace(pos, from.size(), to);
  return s;
}

struct Unhandled {
  std::string reason, stack;
};

// The reason and what the frames add to the stack, from an "Unhandled Exception" detail.
inline Unhandled Frames(std::string_view text) {
  const std::string detail(engine::AsciiTrim(text));
  const std::size_t at = detail.find(" at ");
  if (at == std::string::npos || at == 0) return {detail, ""};
  std::string rest = ReplaceAll(detail.substr(at + 4), " at ", "\n");
  rest = ReplaceAll(ReplaceAll(rest, "in <filename unknown>:0", ""), "[0x00000]", "");
  return {detail.substr(0, at), "\n" + std::string(engine::AsciiTrim(rest))};
}

inline std::string CleanStack(const std::string& stack) {
  std::string out;
  std::size_t begin = 0;
  while (begin <= stack.size()) {
    std::size_t end = stack.find('\n', begin);
    if (end == std::string::npos) end = stack.size();
    const std::string line(engine::AsciiTrim(std::string_view(stack).substr(begin, end - begin)));
    begin = end + 1;
    if (line.empty() || line.starts_with("System.Collections.Generic.") || line.starts_with("ShimEnumerator") ||
        line.starts_with("Bugly") || line.find("..ctor") != std::string::npos)
      continue;
    const std::string lower = engine::AsciiLower(line);
    const std::size_t at = lower.find("(at");
    const std::size_t assets = lower.find("/assets/");
    if (at != std::string::npos && at > 0 && assets != std::string::npos && assets > 0)
      out += ReplaceAll(line.substr(0, at), ":", ".") + "(at " + line.substr(assets);
    else
      out += ReplaceAll(line, ":", ".");
    out += '\n';
  }
  return out;
}

}  // namespace crashref
