#include "engine/WebForm.h"

#include "engine/TextEncoding.h"

namespace engine {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Kept(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '*';
}

}  // namespace

void WebForm::AddField(const std::string& name, const std::string& value) {
  fields_.push_back(Field{name, value, "", "", false});
}

void WebForm::AddBinaryData(const std::string& name, const std::vector<std::uint8_t>& contents,
                            const std::string& fileName, const std::string& mimeType) {
  fields_.push_back(Field{name, std::string(contents.begin(), contents.end()), fileName, mimeType, true});
}

std::string LegacyWeb::EscapeURL(const std::string& s, const std::string& encoding) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : TextEncoding::FromUtf8(s, encoding)) {
    if (Kept(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

std::string LegacyWeb::UnEscapeURL(const std::string& s, const std::string& encoding) {
  std::string bytes;
  bytes.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      bytes += c;  // a broken escape is kept as written
    }
  }
  return TextEncoding::ToUtf8(bytes, encoding);
}

}  // namespace engine
