#include "startup/XXTeaFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/ReplaceFile.h"
#include "startup/TextCodec.h"
#include "startup/Util.h"
#include "startup/XXTEA.h"

namespace hostcore {
namespace {

namespace fs = std::filesystem;

std::string& KeyText() {
  static std::string key(XXTeaFile::kDefaultKey);
  return key;
}

std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

void XXTeaFile::SetKey(std::string keyText) { KeyText() = std::move(keyText); }

const std::string& XXTeaFile::Key() { return KeyText(); }

std::vector<std::uint8_t> XXTeaFile::Encode(const std::string& text) {
  const std::string utf8 = TextCodec::SanitizeUtf8(text);
  const std::vector<std::uint8_t> cipher = XXTEA::Encrypt(AsBytes(utf8), AsBytes(Key()));
  std::vector<std::uint8_t> file(s_nFileHeadLen + cipher.size());
  ByteCopy(AsBytes(s_strFileType), 0, file, 0, s_strFileType.size());
  file[9] = 0x00;
  file[10] = 0xCC;
  file[11] = 0xCC;
  const auto length = static_cast<std::uint32_t>(cipher.size());
  for (int i = 0; i < 4; ++i) file[12 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  ByteCopy(cipher, 0, file, s_nFileHeadLen, cipher.size());
  return file;
}

std::string XXTeaFile::Decode(std::span<const std::uint8_t> file) {
  if (file.size() < s_nFileHeadLen) throw std::runtime_error("the file is shorter than its header");
  const std::vector<std::uint8_t> plain = XXTEA::Decrypt(file.subspan(s_nFileHeadLen), AsBytes(Key()));
  return TextCodec::SanitizeUtf8({reinterpret_cast<const char*>(plain.data()), plain.size()});
}

void XXTeaFile::ByteCopy(std::span<const std::uint8_t> source, std::size_t sourceIndex, std::span<std::uint8_t> target,
                         std::size_t targetIndex, std::size_t count) {
  if (sourceIndex > source.size() || count > source.size() - sourceIndex || targetIndex > target.size() ||
      count > target.size() - targetIndex) {
    Util::LogError("ByteCopy:System.ArgumentException: range outside the array (source " + std::to_string(source.size()) +
                   " bytes from " + std::to_string(sourceIndex) + ", target " + std::to_string(target.size()) +
                   " bytes from " + std::to_string(targetIndex) + ", count " + std::to_string(count) + ")");
    return;
  }
  if (count > 0) std::memcpy(target.data() + targetIndex, source.data() + sourceIndex, count);
}

std::string XXTeaFile::LoadFileByXXTea(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return "";
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the file");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read the file");
    return Decode(bytes);
  } catch (const std::exception& e) {
    Util::LogError("read " + path + " error:" + e.what());
    return "";
  }
}

bool XXTeaFile::SaveFileByXXTea(const std::string& path, const std::string& text) {
  if (!Util::IsWritablePath(path, "SaveFileByXXTea")) return false;
  try {
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder);
    std::string error;
    if (!engine::ReplaceFile(path, Encode(text), error)) throw std::runtime_error(error);
    return true;
  } catch (const std::exception& e) {
    Util::LogError("read " + path + " error:" + e.what());
    return false;
  }
}

}  // namespace hostcore
