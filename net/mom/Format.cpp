/*
 * Builds the output in one pass over the format; inserted arguments are not scanned again, so
 * braces inside them survive.
 */
#include "net/mom/Format.h"

#include <cctype>

namespace mom {

std::string Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t j = i + 1;
      size_t index = 0;
      while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
        index = index * 10 + static_cast<size_t>(format[j++] - '0');
      // With two arguments "{1}" is replaced, but "{2}", "{}" and "{1" fail here and are copied
      // through character by character.
      if (j > i + 1 && j < format.size() && format[j] == '}' && index < args.size()) {
        out += args[index];
        i = j;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace mom
