// The dynamic glyph atlas: glyph information on the table-driven face, the built-in font, the
// size clamp, growth and the repack when the largest atlas is full.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Texture2D.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SyntheticFace.h"

namespace {

using engine::Font;
using engine::FontStyle;
using engine::GlyphInfo;

// Counts the rebuilt notices of one font while it lives.
struct RebuiltCounter {
  // The notice is raised for all fonts through one static list, hence the comparison, which adds 1
  // for this font and 0 for others. The listener holds this, so a counter must stay where it was
  // built and not be copied.
  explicit RebuiltCounter(Font* font)
      : id(Font::AddTextureRebuilt([this, font](Font* f) { count += f == font; })) {}
  // Without the removal the static list would keep calling a lambda that writes to a dead counter.
  ~RebuiltCounter() { Font::RemoveTextureRebuilt(id); }
  int id;
  int count = 0;
};

// Looks a glyph up without requesting it, so the same character, size and style must have been
// requested before. A miss fails the test but still returns, since a fatal assertion cannot be
// used in a function that returns a value.
GlyphInfo Info(Font& font, char32_t ch, int size, FontStyle style = FontStyle::Normal) {
  GlyphInfo g;
  EXPECT_TRUE(font.GetCharacterInfo(ch, g, size, style)) << "U+" << std::hex << unsigned(ch);
  return g;
}

TEST(FontAtlas, GlyphInformationFollowsTheFaceTable) {
  auto font = halltest::MakeSyntheticFont();
  struct Case {
    const char* what;
    char32_t ch;
    int size;
    FontStyle style;
    int minX, maxX, minY, maxY, advance;
  };
  // Boxes are in pixels from the pen position on the baseline, y up. 'A' at size 10 spans x 1 to 5
  // and y 0 to 7; italic pushes its right side from 5 to 7, bold from 5 to 6, and both together to
  // 8. The tab advances 4 * 3 = 12.
  const Case cases[] = {
      {"letter", 'A', 10, FontStyle::Normal, 1, 5, 0, 7, 6},
      {"letter at twice the size", 'A', 20, FontStyle::Normal, 2, 10, 0, 14, 12},
      {"descender below the baseline", 'g', 10, FontStyle::Normal, 1, 5, -2, 5, 6},
      {"bold: one pixel wider, one further", 'A', 10, FontStyle::Bold, 1, 6, 0, 7, 7},
      {"italic: leans right by its height", 'A', 10, FontStyle::Italic, 1, 7, 0, 7, 6},
      {"italic descender leans left", 'g', 10, FontStyle::Italic, 0, 6, -2, 5, 6},
      {"bold italic", 'A', 10, FontStyle::BoldAndItalic, 1, 8, 0, 7, 7},
      {"space: no box", ' ', 10, FontStyle::Normal, 0, 0, 0, 0, 3},
      {"tab: no box, four spaces", '\t', 10, FontStyle::Normal, 0, 0, 0, 0, 12},
      {"line feed: nothing", '\n', 10, FontStyle::Normal, 0, 0, 0, 0, 0},
      {"carriage return: nothing", '\r', 10, FontStyle::Normal, 0, 0, 0, 0, 0},
      {"no-break space: no box, an advance", 0xA0, 10, FontStyle::Normal, 0, 0, 0, 0, 3},
      {"absent character: the missing-glyph box", 0x4E01, 10, FontStyle::Normal, 1, 4, 0, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    font->RequestCharacters(std::vector<engine::GlyphRequest>{{c.ch, c.size, c.style}});
    const GlyphInfo g = Info(*font, c.ch, c.size, c.style);
    EXPECT_EQ(g.index, c.ch);
    EXPECT_EQ(g.size, c.size);
    EXPECT_EQ(std::vector<int>({g.minX, g.maxX, g.minY, g.maxY, g.advance}),
              std::vector<int>({c.minX, c.maxX, c.minY, c.maxY, c.advance}));
  }
  GlyphInfo unrequested;
  // Lookups match the exact size as well as the character: 'B' was not requested at all, and 'A'
  // only at 10 and 20.
  EXPECT_FALSE(font->GetCharacterInfo('B', unrequested, 10));
  EXPECT_FALSE(font->GetCharacterInfo('A', unrequested, 11));
  EXPECT_TRUE(font->HasCharacter('A'));
  // The face lacks this character although the lookup above gave it a box, so having glyph
  // information does not mean having the character.
  EXPECT_FALSE(font->HasCharacter(0x4E01));
  EXPECT_EQ(font->LineHeight(10), 10);
}

TEST(FontAtlas, UvCornersFrameTheGlyphsPixels) {
  auto font = halltest::MakeSyntheticFont();
  font->RequestCharacters("AW", 20);
  const auto& tex = *font->texture();
  // The pixel checks below rely on the texture's real side; two glyphs at size 20 must fit the
  // first atlas without growth.
  ASSERT_EQ(tex.width(), Font::kFirstAtlasSide);
  for (char32_t ch : {U'A', U'W'}) {
    const GlyphInfo g = Info(*font, ch, 20);
    EXPECT_FLOAT_EQ(g.uvTopLeft.y, g.uvTopRight.y);
    EXPECT_FLOAT_EQ(g.uvBottomLeft.y, g.uvBottomRight.y);
    EXPECT_FLOAT_EQ(g.uvTopLeft.x, g.uvBottomLeft.x);
    EXPECT_FLOAT_EQ(g.uvTopRight.x, g.uvBottomRight.x);
    // UVs are fractions of the atlas, so their difference times its side gives the glyph's size in
    // pixels.
    EXPECT_FLOAT_EQ((g.uvTopRight.x - g.uvTopLeft.x) * float(tex.width()), float(g.glyphWidth()));
    EXPECT_FLOAT_EQ((g.uvTopLeft.y - g.uvBottomLeft.y) * float(tex.height()), float(g.glyphHeight()));
    // The synthetic glyphs are solid: white, opaque inside, transparent just outside.
    const int x = int(g.uvBottomLeft.x * float(tex.width())), y = int(g.uvBottomLeft.y * float(tex.height()));
    EXPECT_EQ(tex.GetPixel32(x, y), engine::Color32(255, 255, 255, 255));
    // The last pixel inside is at width - 1 and height - 1. One step further right or up must be
    // empty, or a neighbour would bleed into the glyph when it is sampled.
    EXPECT_EQ(tex.GetPixel32(x + g.glyphWidth() - 1, y + g.glyphHeight() - 1).a, 255);
    EXPECT_EQ(tex.GetPixel32(x + g.glyphWidth(), y).a, 0);
    EXPECT_EQ(tex.GetPixel32(x, y + g.glyphHeight()).a, 0);
  }
}

TEST(FontAtlas, BuiltinFontIsEmbeddedAndShared) {
  auto font = Font::GetBuiltin("Arial.ttf");
  ASSERT_TRUE(font);
  EXPECT_EQ(font, Font::GetBuiltin(Font::kBuiltinName));
  EXPECT_FALSE(Font::GetBuiltin("Other.ttf"));
  EXPECT_TRUE(font->HasCharacter(0x2587));  // the bar glyph rich text draws with
  EXPECT_TRUE(font->HasCharacter(U'_'));
  // The three escaped bytes are the UTF-8 form of U+2587, the bar looked up on the next line; the
  // request takes UTF-8 text while lookups take code points.
  font->RequestCharacters("\xE2\x96\x87_Wi", 28);
  const GlyphInfo bar = Info(*font, 0x2587, 28), w = Info(*font, 'W', 28), i = Info(*font, 'i', 28);
  EXPECT_GT(bar.glyphWidth(), 0);
  EXPECT_GT(bar.glyphHeight(), 0);
  EXPECT_GT(w.advance, i.advance);
  EXPECT_GT(w.maxY, 0);
  const GlyphInfo boldW = [&] {
    // Style is part of what identifies a glyph, so bold needs its own request. The regular w was
    // copied out earlier and is not affected by it.
    font->RequestCharacters("W", 28, FontStyle::Bold);
    return Info(*font, 'W', 28, FontStyle::Bold);
  }();
  EXPECT_GT(boldW.glyphWidth(), w.glyphWidth());
}

TEST(FontAtlas, PixelSizesAreClamped) {
  struct Case {
    int asked, used;
  };
  for (const Case c : {Case{INT_MIN, 1}, Case{-5, 1}, Case{0, 1}, Case{1, 1}, Case{28, 28}, Case{512, 512},
                       Case{513, 512}, Case{100000000, 512}, Case{INT_MAX, 512}})
    EXPECT_EQ(Font::ClampSize(c.asked), c.used) << c.asked;
  auto font = halltest::MakeSyntheticFont();
  font->RequestCharacters("A", 100000000);
  // The lookup clamps like the request, so the oversized number finds the glyph stored at 512. The
  // box rounds outwards: 51.2 becomes 51 on the left, 358.4 becomes 359 at the top.
  const GlyphInfo g = Info(*font, 'A', 100000000);
  EXPECT_EQ(g.size, 512);
  EXPECT_EQ(std::vector<int>({g.minX, g.maxX, g.minY, g.maxY}), std::vector<int>({51, 256, 0, 359}));
  EXPECT_LE(font->texture()->width(), Font::kMaxAtlasSide);
}

TEST(FontAtlas, GrowsByDoublingAndKeepsPixels) {
  auto font = halltest::MakeSyntheticFont();
  RebuiltCounter notices(font.get());
  font->RequestCharacters("Z", 10);
  const GlyphInfo before = Info(*font, 'Z', 10);
  EXPECT_EQ(notices.count, 0);  // it fitted
  // A height of 280 exceeds the first side of 256, while two widths of 160 fit in 512. One
  // doubling is therefore enough, with a single notice.
  font->RequestCharacters("AB", 400);  // 160 x 280 px glyphs need a bigger atlas
  EXPECT_EQ(font->texture()->width(), 512);
  EXPECT_EQ(notices.count, 1);
  const GlyphInfo after = Info(*font, 'Z', 10);
  // UV times side gives the pixel position, so comparing at 512 and 256 shows that the glyph
  // stayed in place while its fraction halved.
  EXPECT_FLOAT_EQ(after.uvTopLeft.x * 512, before.uvTopLeft.x * 256);  // same pixels, new UVs
  EXPECT_FLOAT_EQ(after.uvTopLeft.y * 512, before.uvTopLeft.y * 256);
  const auto& tex = *font->texture();
  EXPECT_EQ(tex.GetPixel32(int(after.uvBottomLeft.x * 512), int(after.uvBottomLeft.y * 512)).a, 255);
}

TEST(FontAtlas, FullAtlasIsRepackedWithTheCurrentRequest) {
  auto font = halltest::MakeSyntheticFont();
  RebuiltCounter notices(font.get());
  font->RequestCharacters("Z", 12);
  const GlyphInfo probe = Info(*font, 'Z', 12);
  std::string ascii;
  for (char c = '!'; c <= '~'; ++c) ascii += c;
  // Each batch is 94 glyphs of about 200 x 350 px; a 4096 atlas holds about two of them.
  int repackedAt = 0;
  // Each size is a new set of glyphs, so every pass adds 94 more until the atlas overflows. The
  // loop ends at the first repack.
  for (int size = 512; size > 400 && !repackedAt; --size) {
    const int rebuildsBefore = font->rebuildCount(), noticesBefore = notices.count;
    font->RequestCharacters(ascii, size);
    GlyphInfo gone;
    // The small 'Z' is not in the current batch, so its loss is the sign of a repack; mere growth
    // would have kept it.
    if (!font->GetCharacterInfo('Z', gone, 12)) {
      repackedAt = size;
      EXPECT_EQ(font->rebuildCount(), rebuildsBefore + 1);
      EXPECT_EQ(notices.count, noticesBefore + 1) << "one notice per repack";
    }
    EXPECT_LE(font->texture()->width(), Font::kMaxAtlasSide);
  }
  // Fatal, because the lookups below use this value as their size.
  ASSERT_NE(repackedAt, 0);
  EXPECT_EQ(font->texture()->width(), Font::kMaxAtlasSide);
  // The whole current request is in the fresh atlas, packed from its corner.
  const GlyphInfo first = Info(*font, '!', repackedAt);
  EXPECT_FLOAT_EQ(first.uvBottomLeft.x, 0.f);
  EXPECT_FLOAT_EQ(first.uvBottomLeft.y, 0.f);
  for (char c = '!'; c <= '~'; ++c) EXPECT_GT(Info(*font, char32_t(c), repackedAt).uvTopRight.x, 0.f) << c;
  // A glyph asked again comes back somewhere else.
  font->RequestCharacters("Z", 12);
  const GlyphInfo again = Info(*font, 'Z', 12);
  EXPECT_FALSE(again.uvTopLeft == probe.uvTopLeft && again.uvBottomRight == probe.uvBottomRight);
}

TEST(FontAtlas, RebuiltNoticeSurvivesListenersThatFailOrLeave) {
  auto font = halltest::MakeSyntheticFont();
  halltest::LogCapture log;
  std::vector<std::string> calls;
  int second = 0;
  const int first = Font::AddTextureRebuilt([&](Font*) {
    calls.push_back("first");
    // The id is captured by reference because the second listener is added only after this lambda
    // is made. Removing it here, before its turn, must keep it from running in the same notice.
    Font::RemoveTextureRebuilt(second);
    throw std::runtime_error("boom");
  });
  second = Font::AddTextureRebuilt([&](Font*) { calls.push_back("second"); });
  const int third = Font::AddTextureRebuilt([&](Font*) { calls.push_back("third"); });
  // 'A' at 400 is 280 pixels tall and does not fit the first atlas, so this request grows it and
  // raises the notice.
  font->RequestCharacters("A", 400);
  // These listeners capture locals by reference and sit in a static list, so they must go before
  // the test returns. The second has already been removed.
  Font::RemoveTextureRebuilt(first);
  Font::RemoveTextureRebuilt(third);
  // The third still runs although the first threw: the error goes to the log and does not stop the
  // notice or reach the caller.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace
