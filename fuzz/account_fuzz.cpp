// The account-file loader on arbitrary file bytes: it must answer a text or throw its one
// error type, never read outside the input, and a saved text must load back.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "startup/TextCodec.h"
#include "startup/XXTeaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hostcore::XXTeaFile;
  const std::span<const std::uint8_t> file(data, size);
  try {
    const std::string text = XXTeaFile::Decode(file);
    if (hostcore::TextCodec::SanitizeUtf8(text) != text) std::abort();
  } catch (const std::runtime_error&) {
  }
  const std::string asText(reinterpret_cast<const char*>(data), size);
  if (XXTeaFile::Decode(XXTeaFile::Encode(asText)) != hostcore::TextCodec::SanitizeUtf8(asText)) std::abort();
  return 0;
}
