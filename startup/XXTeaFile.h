#pragma once
// The encrypted account file: a 16-byte header ("EncryptXX", 00 CC CC, signed 32-bit
// little-endian cipher length) and the XXTEA cipher text of the UTF-8 text. The cipher keeps
// stored files readable; it is obfuscation, not protection.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hostcore {

class XXTeaFile {
 public:
  XXTeaFile() = delete;

  static constexpr std::string_view s_strFileType = "EncryptXX";
  static constexpr std::size_t s_nFileHeadLen = 16;
  static constexpr std::string_view kDefaultKey = "Seven quiet lanterns drift above warm sand.";

  // The key text is a setting; files written with one key text open only with the same text.
  // Main thread only.
  static void SetKey(std::string keyText);
  static const std::string& Key();

  // "" for a missing, short or undecipherable file (logged). Main thread only.
  static std::string LoadFileByXXTea(const std::string& path);
  // Writes a temporary file beside the target, syncs it and renames it over the target, so a
  // failed save (logged, false) leaves the old file whole. The file is created 0600.
  // Main thread only.
  static bool SaveFileByXXTea(const std::string& path, const std::string& text);

  // The whole file for a text, and the text of a whole file (the header is not examined).
  // Decode throws std::runtime_error for bytes that hold no text; invalid UTF-8 becomes U+FFFD.
  static std::vector<std::uint8_t> Encode(const std::string& text);
  static std::string Decode(std::span<const std::uint8_t> file);

  // Copies count bytes; a range outside either array is logged and nothing is copied.
  static void ByteCopy(std::span<const std::uint8_t> source, std::size_t sourceIndex, std::span<std::uint8_t> target,
                       std::size_t targetIndex, std::size_t count);
};

}  // namespace hostcore
