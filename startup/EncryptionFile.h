#pragma once
// HostCore.EncryptionFile (build name Tebrix_EncryptionFile): a header in front of a bundle
// file made from the file's own name (its UTF-16 units XOR the key's, as UTF-8), so a file
// renamed after saving no longer matches it. The header has no length field: its length
// follows from the name. The key is a setting whose default is built in. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostcore {

class EncryptionFile {
 public:
  using Bytes = std::vector<std::uint8_t>;

  EncryptionFile() = delete;

  // The scrambler key; 23 ASCII characters by default.
  static const std::string& Key();
  // Replaces the key; an empty key is refused (logged) and the old one kept.
  static void SetKey(std::string key);

  // The UTF-16 units of `text` XOR those of `key` repeated, as UTF-8. The two are one
  // operation; an empty key leaves the text as it is.
  static std::string TextEncrypt(std::string_view text, std::string_view key);
  static std::string TextDecrypt(std::string_view text, std::string_view key);
  // The header of a file at `path`: the scrambled last path component.
  static std::string HeaderOf(std::string_view path);

  // The file's bytes after the header's length; nothing (logged) when the file is missing
  // or shorter than its header. The header's bytes are not compared.
  static std::optional<Bytes> LoadEncryption(const std::string& path);
  // Puts the header in front of the file unless it starts with it already, through a
  // temporary file renamed over the original, so a failed write leaves the old file whole.
  static void SaveEncryption(const std::string& path);
};

}  // namespace hostcore
