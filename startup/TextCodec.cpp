#include "startup/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include "engine/Ascii.h"
#include "engine/Utf8.h"

namespace hostcore {
namespace {

using engine::AppendUtf8;
using engine::AsciiLower;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of s, or 0 when it is ill-formed.
std::size_t SequenceLength(std::string_view s) { return engine::Utf8SequenceLength(s); }

// Script-facing names to iconv names. "gb2312" is the code page 936 of the original platform;
// the Unicode names carry no byte-order mark, as the platform's GetBytes gives none.
std::string IconvName(std::string_view name) {
  const std::string n = AsciiLower(name);
  if (n == "gb2312" || n == "gbk" || n == "cp936") return "CP936";
  if (n == "utf-16" || n == "unicode" || n == "utf-16le") return "UTF-16LE";
  if (n == "utf-16be" || n == "unicodefffe") return "UTF-16BE";
  if (n == "utf-32" || n == "utf-32le") return "UTF-32LE";
  if (n == "ascii" || n == "us-ascii") return "ASCII";
  return n;
}

struct IconvCloser {
  void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Iconv = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

Iconv Open(const std::string& to, const std::string& from, std::string_view shownName) {
  // iconv reads an empty name as the locale's character set; no script means that.
  if (to.empty() || from.empty()) throw std::invalid_argument("unknown encoding name: " + std::string(shownName));
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::invalid_argument("unknown encoding name: " + std::string(shownName));
  return Iconv(cd);
}

// Runs iconv over the whole input; onBad(input position) answers how many input bytes to skip
// and what to write in their place when the converter stops at an unconvertible sequence.
template <typename OnBad>
std::string Convert(iconv_t cd, std::string_view input, OnBad onBad) {
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    const auto [skip, replacement] = onBad(std::string_view(in, inLeft));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out += replacement;
    in += skip;
    inLeft -= skip;
  }
  return out;
}

}  // namespace

std::string TextCodec::SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t len = SequenceLength(bytes);
    if (len == 0) {
      out += kReplacement;
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, len));
      bytes.remove_prefix(len);
    }
  }
  return out;
}

std::u16string TextCodec::Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    const std::size_t len = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string TextCodec::Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{utf16[i + 1]} - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += kReplacement;
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::vector<std::uint8_t> TextCodec::Encode(std::string_view utf8, std::string_view encodingName) {
  const std::string valid = SanitizeUtf8(utf8);
  const Iconv cd = Open(IconvName(encodingName), "UTF-8", encodingName);
  const std::string out = Convert(cd.get(), valid, [](std::string_view rest) {
    return std::pair<std::size_t, std::string_view>(SequenceLength(rest) ? SequenceLength(rest) : 1, "?");
  });
  return {out.begin(), out.end()};
}

std::string TextCodec::Decode(std::span<const std::uint8_t> bytes, std::string_view encodingName) {
  const Iconv cd = Open("UTF-8", IconvName(encodingName), encodingName);
  const std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return Convert(cd.get(), input, [](std::string_view) { return std::pair<std::size_t, std::string_view>(1, kReplacement); });
}

}  // namespace hostcore
