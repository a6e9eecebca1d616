// The input filter's patterns on arbitrary input: a pattern (UTF-8, up to the first zero byte)
// is compiled or refused with a logged error, and matched against the remaining bytes taken as
// UTF-16 units (lone surrogates included) under its limits: no crash, no hang.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ui/UnitPatterns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* zero = size ? static_cast<const uint8_t*>(std::memchr(data, 0, size)) : nullptr;
  const std::size_t patternLength = zero ? std::size_t(zero - data) : size;
  hostui::UnitPatterns patterns;
  patterns.Add(std::string_view(reinterpret_cast<const char*>(data), std::min<std::size_t>(patternLength, 512)));
  std::u16string units;
  for (std::size_t i = patternLength + 1; i + 1 < size && units.size() < 4096; i += 2)
    units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  patterns.Matches(units.data(), units.size());
  for (char16_t u : units) patterns.Matches(&u, 1);
  return 0;
}
