// The bundle list parser and the file-name guard on arbitrary list bytes: every entry the
// parser gives is one "=" line's key, each key once; a key the guard lets through joins to a
// path below its folder; the name header of a key scrambles back to its (sanitised) text.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "startup/AssetsList.h"
#include "startup/EncryptionFile.h"
#include "startup/PathGuard.h"
#include "startup/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hostcore;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const AssetsList list = AssetsList::Parse(text);
  std::set<std::string> seen;
  for (const auto& [key, value] : list.entries()) {
    if (key.find('=') != std::string::npos || key.find('\n') != std::string::npos) std::abort();
    if (!seen.insert(key).second) std::abort();
    if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) std::abort();
    if (!PathGuard::Refusal(key)) {
      const std::string joined = "/folder/" + key;
      if (joined.find("/../") != std::string::npos || joined.ends_with("/..") || key.find('\\') != std::string::npos)
        std::abort();
    }
    const std::string key16 = "0123456789abcdef0123456";
    if (EncryptionFile::TextDecrypt(EncryptionFile::TextEncrypt(key, key16), key16) != TextCodec::SanitizeUtf8(key))
      std::abort();
  }
  return 0;
}
