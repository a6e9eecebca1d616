#pragma once
// Conversions between the host's UTF-8 text and the encodings scripts and files use. All
// functions keep no state and are safe to call from any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hostcore {

class TextCodec {
 public:
  TextCodec() = delete;

  // Replaces every ill-formed UTF-8 sequence by U+FFFD.
  static std::string SanitizeUtf8(std::string_view bytes);
  // Expects well-formed UTF-8 (see SanitizeUtf8).
  static std::u16string Utf8ToUtf16(std::string_view utf8);
  // Lone surrogates become U+FFFD.
  static std::string Utf16ToUtf8(std::u16string_view utf16);
  // The text in the named encoding (names as scripts pass them: "utf-8", "gb2312", "utf-16",
  // ...); a character the encoding lacks becomes "?". Throws std::invalid_argument for an
  // unknown encoding name.
  static std::vector<std::uint8_t> Encode(std::string_view utf8, std::string_view encodingName);
  // Bytes in the named encoding to UTF-8; undecodable bytes become U+FFFD.
  static std::string Decode(std::span<const std::uint8_t> bytes, std::string_view encodingName);
};

}  // namespace hostcore
