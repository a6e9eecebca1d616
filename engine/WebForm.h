#pragma once
// The engine's form object: text fields and binary parts in the order added (duplicates kept).
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class WebForm {
 public:
  struct Field {
    std::string name;
    std::string contents;
    std::string fileName, mimeType;  // binary parts only; "" when not given
    bool binary = false;
  };

  void AddField(const std::string& name, const std::string& value);
  void AddBinaryData(const std::string& name, const std::vector<std::uint8_t>& contents, const std::string& fileName = "",
                     const std::string& mimeType = "");
  const std::vector<Field>& fields() const { return fields_; }

 private:
  std::vector<Field> fields_;
};

// The engine's legacy web helper: form-URL escapes, and bundles cached by URL and version.
class LegacyWeb {
 public:
  LegacyWeb() = delete;
  // Letters, digits and "-_.*" stay, a space becomes "+", every other byte of the text in
  // `encoding` (names as the host's encodings; "" UTF-8) "%XX". Throws for an unknown encoding.
  static std::string EscapeURL(const std::string& s, const std::string& encoding = "");
  // The reverse: "+" is a space, "%XX" a byte; a broken escape stays as written. The bytes
  // are then read in `encoding`.
  static std::string UnEscapeURL(const std::string& s, const std::string& encoding = "");
};

}  // namespace engine
