#pragma once
// An independent decoder for the encoder's output: libjpeg in strict mode, where any warning
// (corrupt data, extraneous bytes, a premature end) fails the decode.

#include <cstdint>
#include <string>
#include <vector>

namespace jpegtest {

struct Decoded {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows from the top
};

Decoded Decode(const std::vector<std::uint8_t>& bytes);

}  // namespace jpegtest
