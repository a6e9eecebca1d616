#include <zlib.h>

#include "startup/Util.h"
#include "UtilFixture.h"

namespace utiltest {
namespace {

using hostcore::Util;

std::string Bytes(const Util::Bytes& b) { return {b.begin(), b.end()}; }

// Packs the text as one gzip member. Adding 16 to the window bits selects the gzip wrapper instead
// of the zlib one, and a buffer of at least deflateBound bytes lets a single Z_FINISH call reach
// the end of the stream.
Util::Bytes GZip(std::string_view text) {
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  Util::Bytes out(deflateBound(&zs, text.size()) + 32);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

TEST(TextTest, CodePageEncodingUsesGb2312AndQuestionMarksForTheRest) {
  EXPECT_EQ(Bytes(Util::StrEncode("中文")), "\xD6\xD0\xCE\xC4");
  // A character outside the code page gives one question mark however many UTF-8 bytes it has:
  // four for the emoji, three for the Thai letter.
  EXPECT_EQ(Bytes(Util::StrEncode("a😀bก")), "a?b?");
  EXPECT_EQ(Bytes(Util::ToUTF8Bytes("中")), "中");
  // 0xC3 opens a two-byte sequence that never ends, so it decodes to U+FFFD, whose UTF-8 form is
  // EF BF BD.
  EXPECT_EQ(Util::FromUTF8Bytes({'a', 0xC3}), "a\xEF\xBF\xBD");
}

// Even plain letters are escaped, so a becomes %61. The utf-16 row shows little-endian order
// without a byte order mark.
TEST(TextTest, UrlEncodeWritesEveryByteInTheNamedEncoding) {
  const struct {
    const char* text;
    const char* encoding;
    const char* encoded;
  } cases[] = {
      {"a b", "utf-8", "%61%20%62"},
      {"中", "UTF-8", "%E4%B8%AD"},
      {"中", "gb2312", "%D6%D0"},
      {"é", "utf-16", "%E9%00"},
      {"", "utf-8", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Util::UrlEncode(c.text, c.encoding), c.encoded) << c.text << " " << c.encoding;
  // An empty name would make iconv pick the process locale's character set.
  for (const char* unknown : {"no-such-encoding", ""})
    EXPECT_THROW(Util::UrlEncode("a", unknown), std::invalid_argument) << '"' << unknown << '"';
}

TEST(TextTest, Base64RoundTripsAndRejectsMalformedText) {
  const std::pair<const char*, const char*> valid[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"中文", "5Lit5paH"}};
  for (const auto& [plain, encoded] : valid) {
    EXPECT_EQ(Util::Base64(plain), encoded);
    EXPECT_EQ(Util::EncodeBase64(plain), encoded);
    EXPECT_EQ(Util::DecodeBase64(encoded), plain);
  }
  EXPECT_EQ(Util::DecodeBase64("Zm9v\r\nYmFy "), "foobar");
  // White space may split a quad or the padding.
  EXPECT_EQ(Util::DecodeBase64("Zm9 vYm\tFy"), "foobar");
  EXPECT_EQ(Util::DecodeBase64("Zm9vZg= =\n"), "foof");
  // The literal with \xff is split because the following A would otherwise be read as a further
  // hex digit of the escape.
  for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm9vY", "Zm=v", "Zm9v\xff" "A==", "Zm9vZg==="})
    EXPECT_THROW(Util::DecodeBase64(bad), std::invalid_argument) << bad;
}

TEST(TextTest, NonAsciiEscapesUseUtf16UnitsBothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"é", "\\u00e9"}, {"a中b", "a\\u4e2db"}, {"😀", "\\ud83d\\ude00"}, {"plain", "plain"}};
  for (const auto& [plain, escaped] : cases) {
    EXPECT_EQ(Util::EncodeNonAsciiCharacters(plain), escaped);
    EXPECT_EQ(Util::DecodeEncodedNonAsciiCharacters(escaped), plain);
  }
  // Upper-case hex digits are accepted, and an escape with fewer than four digits stays as plain
  // text. Four letters or digits that are not all hex, such as zzzz or 12g4, raise instead.
  EXPECT_EQ(Util::DecodeEncodedNonAsciiCharacters("\\u00E9\\u12 \\u"), "é\\u12 \\u");
  // A high surrogate without its low half has no UTF-8 form and becomes U+FFFD.
  EXPECT_EQ(Util::DecodeEncodedNonAsciiCharacters("\\ud83d!"), "\xEF\xBF\xBD!");
  EXPECT_THROW(Util::DecodeEncodedNonAsciiCharacters("ok \\uzzzz"), std::invalid_argument);
  EXPECT_THROW(Util::DecodeEncodedNonAsciiCharacters("\\u12g4"), std::invalid_argument);
}

TEST(TextTest, GZipReadsEveryMemberAndStopsAtTheCap) {
  const std::string text(5000, 'z');
  EXPECT_EQ(Bytes(Util::DecompressGZip(GZip(text))), text);
  // Two members back to back are still one valid gzip stream, so the output must hold both texts.
  Util::Bytes two = GZip("first ");
  const Util::Bytes second = GZip("second");
  two.insert(two.end(), second.begin(), second.end());
  EXPECT_EQ(Bytes(Util::DecompressGZip(two)), "first second");
  EXPECT_TRUE(Util::DecompressGZip({}).empty());

  Util::Bytes truncated = GZip(text);
  truncated.resize(truncated.size() / 2);
  EXPECT_THROW(Util::DecompressGZip(truncated), std::runtime_error);
  EXPECT_THROW(Util::DecompressGZip({'n', 'o', 't', 'g', 'z'}), std::runtime_error);

  // The limit outlives this test, hence the restore at the end. It is inclusive: 5000 bytes pass
  // at a limit of 5000 and raise at 4999.
  const std::size_t saved = Util::GZipOutputLimit();
  EXPECT_EQ(saved, std::size_t{64} << 20);
  Util::SetGZipOutputLimit(4999);
  EXPECT_THROW(Util::DecompressGZip(GZip(text)), std::length_error);
  Util::SetGZipOutputLimit(5000);
  EXPECT_EQ(Util::DecompressGZip(GZip(text)).size(), 5000u);
  Util::SetGZipOutputLimit(saved);
}

TEST(TextTest, SectionsReadAlikeWhateverTheLineEnds) {
  // Lines come back trimmed, without blanks and ended by LF. The second [Hall], which follows
  // [Other], adds nothing, whereas the repeated [S] in the last check, with no other section
  // between, does.
  const std::string lines[] = {"[Hall]", "  a=1  ", "", "b=2", "[Other]", "c=3", "[Hall]", "d=[1,2]", "e=5"};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    EXPECT_EQ(Util::GetAllSectionsItems(text, "Hall"), "a=1\nb=2\n") << "line end " << (end[0] == '\n' ? "LF" : "CR");
    EXPECT_EQ(Util::GetAllSectionsItems(text, "Other"), "c=3\n");
    EXPECT_EQ(Util::GetAllSectionsItems(text, "None"), "");
  }
  EXPECT_EQ(Util::GetAllSectionsItems("[S]\r\nx\r\n[S]\r\ny", "S"), "x\ny\n");
}

}  // namespace
}  // namespace utiltest
