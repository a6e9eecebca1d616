/*
 * Converts text between UTF-8 and a named encoding, copying UTF-8 through unchecked and handing
 * other names to the installed function pointers.
 */
#include "engine/TextEncoding.h"

#include <stdexcept>

#include "engine/Ascii.h"

namespace engine {
namespace {

TextEncoding::Encode g_encode = nullptr;
TextEncoding::Decode g_decode = nullptr;

}  // namespace

// Replaces both directions together; a null pointer makes that direction throw for names that are
// not UTF-8.
void TextEncoding::Install(Encode encode, Decode decode) {
  g_encode = encode;
  g_decode = decode;
}

// Case does not matter: "UTF-8" and "Utf8" both match.
bool TextEncoding::IsUtf8(std::string_view encoding) {
  const std::string e = AsciiLower(encoding);
  return e.empty() || e == "utf-8" || e == "utf8";
}

std::string TextEncoding::FromUtf8(std::string_view utf8, std::string_view encoding) {
  if (IsUtf8(encoding)) return std::string(utf8);
  if (!g_encode) throw std::invalid_argument("Unknown encoding: " + std::string(encoding));
  return g_encode(utf8, encoding);
}

std::string TextEncoding::ToUtf8(std::string_view bytes, std::string_view encoding) {
  if (IsUtf8(encoding)) return std::string(bytes);
  if (!g_decode) throw std::invalid_argument("Unknown encoding: " + std::string(encoding));
  return g_decode(bytes, encoding);
}

}  // namespace engine
