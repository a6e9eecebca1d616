#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). Safe to call from any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hostcore {

class Base64Codec {
 public:
  Base64Codec() = delete;

  static std::string Encode(std::span<const std::uint8_t> bytes);
  // Accepts white space between characters, as the original platform did; throws
  // std::invalid_argument for any other character, a bad length or misplaced padding.
  static std::vector<std::uint8_t> Decode(std::string_view text);
};

}  // namespace hostcore
