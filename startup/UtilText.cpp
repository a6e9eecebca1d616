// Util: text encodings, escapes, gzip and the INI-style section reader.
#include <zlib.h>

#include <array>
#include <atomic>
#include <stdexcept>

#include "startup/TextCodec.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

// Upper bound in bytes for the output of DecompressGZip: 64 << 20 is 67,108,864, or 64 MiB. It is
// atomic, so one thread may change it while another unpacks.
std::atomic<std::size_t> g_gzipLimit{std::size_t{64} << 20};

std::string AsText(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Returns -1 for anything but a hex digit; 'b' gives 1 + 10 = 11.
int HexValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsAsciiAlnum(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The white space the platform's Trim removes that occurs in our texts: ASCII white space,
// the no-break space and the ideographic space.
std::string_view Trim(std::string_view s) {
  // Returns the byte length of one white-space character at the front, or 0 to end the loop below.
  // The two wide spaces take 2 and 3 bytes in UTF-8 and must go as a whole.
  auto leading = [](std::string_view t) -> std::size_t {
    if (t.empty()) return 0;
    const char c = t[0];
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (t.starts_with("\xC2\xA0")) return 2;
    if (t.starts_with("\xE3\x80\x80")) return 3;
    return 0;
  };
  auto trailing = [](std::string_view t) -> std::size_t {
    if (t.empty()) return 0;
    const char c = t.back();
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (t.ends_with("\xC2\xA0")) return 2;
    if (t.ends_with("\xE3\x80\x80")) return 3;
    return 0;
  };
  while (std::size_t n = leading(s)) s.remove_prefix(n);
  while (std::size_t n = trailing(s)) s.remove_suffix(n);
  return s;
}

// The lines are views into the text, which must outlive them. "a\r\nb\n" gives "a", "b" and an
// empty last line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Skips the second half of "\r\n", which would otherwise yield an extra empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

Util::Bytes Util::ToUTF8Bytes(const std::string& text) {
  const std::string valid = TextCodec::SanitizeUtf8(text);
  return {valid.begin(), valid.end()};
}

std::string Util::FromUTF8Bytes(const Bytes& bytes) { return TextCodec::SanitizeUtf8(AsText(bytes)); }

Util::Bytes Util::StrEncode(const std::string& text) { return TextCodec::Encode(text, "GB2312"); }

// Escapes every byte, letters and digits too: "a" becomes "%61". The encoding decides the rest:
// U+4E2D is "%E4%B8%AD" in UTF-8 and "%D6%D0" in GB2312.
std::string Util::UrlEncode(const std::string& text, const std::string& encodingName) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : TextCodec::Encode(text, encodingName)) {
    out += '%';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string Util::EncodeNonAsciiCharacters(const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char16_t u : TextCodec::Utf8ToUtf16(TextCodec::SanitizeUtf8(text))) {
    if (u < 128) {
      out += static_cast<char>(u);
      continue;
    }
    out += "\\u";
    // Takes four bits at a time from the top, so U+4E2D gives "4e2d". A character above U+FFFF is
    // two units and gets two escapes.
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(u >> shift) & 15];
  }
  return out;
}

std::string Util::DecodeEncodedNonAsciiCharacters(const std::string& text) {
  // Works on UTF-16 units so that an escaped surrogate pair joins into one character.
  const std::u16string in = TextCodec::Utf8ToUtf16(TextCodec::SanitizeUtf8(text));
  std::u16string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const bool escape = in[i] == '\\' && i + 5 < in.size() && in[i + 1] == 'u' && IsAsciiAlnum(in[i + 2]) &&
                        IsAsciiAlnum(in[i + 3]) && IsAsciiAlnum(in[i + 4]) && IsAsciiAlnum(in[i + 5]);
    if (!escape) {
      out += in[i];
      continue;
    }
    char16_t code = 0;
    for (std::size_t k = 2; k < 6; ++k) {
      const int v = HexValue(in[i + k]);
      if (v < 0) throw std::invalid_argument("Input string was not in a correct format.");
      // For "4e2d" the value grows from 4 to 0x4E, 0x4E2 and 0x4E2D.
      code = static_cast<char16_t>((code << 4) | v);
    }
    out += code;
    // Together with the loop's own step this passes all six units.
    i += 5;
  }
  return TextCodec::Utf16ToUtf8(out);
}

script::LuaByteBuffer Util::ByteToLuaByteBuffer(const Bytes& bytes) { return script::LuaByteBuffer(bytes); }

Util::Bytes Util::LuaByteBufferToByte(const script::LuaByteBuffer& buffer) { return buffer.data; }

void Util::SetGZipOutputLimit(std::size_t bytes) { g_gzipLimit.store(bytes); }

std::size_t Util::GZipOutputLimit() { return g_gzipLimit.load(); }

Util::Bytes Util::DecompressGZip(const Bytes& bytes) {
  Bytes out;
  if (bytes.empty()) return out;
  z_stream zs{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer, so raw deflate data
  // is rejected.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("gzip: zlib set-up failed");
  // Read once, so a change of the limit affects later calls only.
  const std::size_t limit = GZipOutputLimit();
  zs.next_in = const_cast<Bytes::value_type*>(bytes.data());
  zs.avail_in = static_cast<uInt>(bytes.size());
  std::array<std::uint8_t, 16384> piece{};
  int rc = Z_OK;
  while (true) {
    zs.next_out = piece.data();
    zs.avail_out = static_cast<uInt>(piece.size());
    rc = inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = piece.size() - zs.avail_out;
    // Tested before appending, so the result never grows past the limit. The zlib state has no
    // owner object, so each way out after set-up calls inflateEnd itself.
    if (out.size() + produced > limit) {
      inflateEnd(&zs);
      throw std::length_error("gzip: output exceeds " + std::to_string(limit) + " bytes");
    }
    out.insert(out.end(), piece.data(), piece.data() + produced);
    if (rc == Z_STREAM_END) {
      if (zs.avail_in == 0) break;
      // The reset keeps the input position, so reading goes on right behind the finished member.
      // Trailing bytes that are not gzip end in an exception.
      inflateReset(&zs);  // concatenated members form one stream
      continue;
    }
    if (rc == Z_OK) continue;
    // The output buffer is fresh in each round, so Z_BUF_ERROR means that the input ran out before
    // the stream ended.
    const std::string reason = rc == Z_BUF_ERROR ? "truncated data" : (zs.msg ? zs.msg : "invalid data");
    inflateEnd(&zs);
    throw std::runtime_error("gzip: " + reason);
  }
  inflateEnd(&zs);
  return out;
}

// Returns the trimmed, non-empty lines below the header, each ending in "\n". If the section
// occurs more than once, its parts are joined in file order.
std::string Util::GetAllSectionsItems(const std::string& fileText, const std::string& section) {
  const std::string header = "[" + section + "]";
  std::string result;
  bool inside = false;
  for (std::string_view line : SplitLines(fileText)) {
    const std::string_view trimmed = Trim(line);
    if (inside) {
      // Any line with both brackets ends the section, an entry such as "a=[1]" included.
      if (line.find('[') != std::string_view::npos && line.find(']') != std::string_view::npos) {
        inside = false;
      } else if (!trimmed.empty()) {
        result.append(trimmed);
        result += '\n';
      }
    }
    // Comes after the closing test, so a line that ends the section can open it again when the
    // same header follows.
    if (trimmed == header) inside = true;
  }
  return result;
}

}  // namespace hostcore
