#pragma once
// Text in named encodings for the engine's web helpers (form fields, URL escapes). The engine
// passes UTF-8 through itself and leaves every other encoding to the codec the host installs
// (names as the host's encoding functions take them). Main thread only.

#include <string>
#include <string_view>

namespace engine {

class TextEncoding {
 public:
  using Encode = std::string (*)(std::string_view utf8, std::string_view encoding);
  using Decode = std::string (*)(std::string_view bytes, std::string_view encoding);

  TextEncoding() = delete;
  static void Install(Encode encode, Decode decode);
  // "" and UTF-8 names pass through; another name without a codec, or one the codec does not
  // know, throws std::invalid_argument.
  static std::string FromUtf8(std::string_view utf8, std::string_view encoding);
  static std::string ToUtf8(std::string_view bytes, std::string_view encoding);
  static bool IsUtf8(std::string_view encoding);
};

}  // namespace engine
