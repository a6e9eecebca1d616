// Decoding of "\uXXXX" escapes on arbitrary text: a text or std::invalid_argument, and the
// escapes of a text without backslashes decode back to that text.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "startup/TextCodec.h"
#include "startup/Util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hostcore::Util;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    Util::DecodeEncodedNonAsciiCharacters(text);
  } catch (const std::invalid_argument&) {
  }
  if (text.find('\\') == std::string::npos &&
      Util::DecodeEncodedNonAsciiCharacters(Util::EncodeNonAsciiCharacters(text)) != hostcore::TextCodec::SanitizeUtf8(text))
    std::abort();
  return 0;
}
