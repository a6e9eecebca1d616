#include "startup/EncryptionFile.h"

#include <optional>

#include "engine/ReadFile.h"
#include "engine/ReplaceFile.h"
#include "startup/TextCodec.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

std::string& KeyText() {
  static std::string key = "Tebrix#Hall!Bundle-2024";
  return key;
}

std::string MissingText(const std::string& path) { return "(EncryptionFile)文件不存在：" + path; }

// The old file stays whole until the encrypted one has fully reached the disk.
bool WriteReplacing(const std::string& path, std::string_view header, std::string_view content, std::string& error) {
  std::string bytes;
  bytes.reserve(header.size() + content.size());
  bytes.append(header).append(content);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return engine::ReplaceFile(path, {data, bytes.size()}, error);
}

}  // namespace

const std::string& EncryptionFile::Key() { return KeyText(); }

void EncryptionFile::SetKey(std::string key) {
  if (key.empty()) {
    Util::LogError("EncryptionFile.SetKey: an empty key is refused");
    return;
  }
  KeyText() = std::move(key);
}

std::string EncryptionFile::TextEncrypt(std::string_view text, std::string_view key) {
  std::u16string units = TextCodec::Utf8ToUtf16(TextCodec::SanitizeUtf8(text));
  const std::u16string keyUnits = TextCodec::Utf8ToUtf16(TextCodec::SanitizeUtf8(key));
  if (keyUnits.empty()) return TextCodec::Utf16ToUtf8(units);
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = char16_t(units[i] ^ keyUnits[i % keyUnits.size()]);
  return TextCodec::Utf16ToUtf8(units);
}

std::string EncryptionFile::TextDecrypt(std::string_view text, std::string_view key) { return TextEncrypt(text, key); }

std::string EncryptionFile::HeaderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return TextEncrypt(slash == std::string_view::npos ? path : path.substr(slash + 1), Key());
}

std::optional<EncryptionFile::Bytes> EncryptionFile::LoadEncryption(const std::string& path) {
  std::optional<std::string> bytes = Util::HasFile(path) ? engine::ReadWholeFile(path) : std::nullopt;
  if (!bytes) {
    Util::Log(MissingText(path));
    return std::nullopt;
  }
  const std::size_t headerSize = HeaderOf(path).size();
  if (bytes->size() < headerSize) {
    Util::Log("(EncryptionFile)文件比文件头短：" + path);
    return std::nullopt;
  }
  return Bytes(bytes->begin() + static_cast<std::ptrdiff_t>(headerSize), bytes->end());
}

void EncryptionFile::SaveEncryption(const std::string& path) {
  std::optional<std::string> bytes = Util::HasFile(path) ? engine::ReadWholeFile(path) : std::nullopt;
  if (!bytes) {
    Util::Log(MissingText(path));
    return;
  }
  const std::string header = HeaderOf(path);
  if (header.size() < bytes->size() && bytes->starts_with(header)) {
    Util::Log("已经加过密：" + path);
    return;
  }
  std::string error;
  if (!WriteReplacing(path, header, *bytes, error))
    Util::LogError("EncryptionFile.SaveEncryption: cannot write " + path + ": " + error);
}

}  // namespace hostcore
