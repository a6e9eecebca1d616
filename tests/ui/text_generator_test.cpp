// The text generator's quad rules on the table-driven face (10 units per em, used at size 10,
// so every advance and box is the table's number): tags, wrapping, truncation and anchors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Texture2D.h"
#include "engine/Utf8.h"
#include "engine/ui/TextGenerator.h"
#include "tests/support/SyntheticFace.h"

namespace {

using engine::Color32;
using engine::HorizontalWrapMode;
using engine::TextAnchor;
using engine::TextGenerationSettings;
using engine::TextGenerator;
using engine::VerticalWrapMode;

class TextGeneratorTest : public ::testing::Test {
 protected:
  TextGenerationSettings Settings(float w = 1000, float h = 1000) {
    TextGenerationSettings s;
    s.font = font.get();
    s.fontSize = 10;
    s.generationExtents = {w, h};
    s.pivot = {0, 0};  // positions measured from the rectangle's lower-left corner
    return s;
  }
  std::vector<int> LineStarts() const {
    std::vector<int> starts;
    for (const auto& l : gen.lines()) starts.push_back(l.startCharIdx);
    return starts;
  }
  // Top-left corner of quad q.
  engine::Vector2 TopLeft(int q) const {
    const auto& v = gen.verts()[std::size_t(q) * 4];
    return {v.position.x, v.position.y};
  }

  std::shared_ptr<engine::Font> font = halltest::MakeSyntheticFont();
  TextGenerator gen;
};

// Quads of the text as shown: one per code point other than space, tab and line breaks.
int VisibleCount(const std::string& shown) {
  int n = 0;
  for (std::size_t pos = 0; pos < shown.size();) {
    const char32_t c = engine::NextUtf8(shown, pos);
    n += c != ' ' && c != '\t' && c != '\n' && c != '\r';
  }
  return n;
}

TEST_F(TextGeneratorTest, OneQuadPerVisibleCharacter) {
  struct Case {
    const char* text;
    bool rich;
    const char* shown;  // what reads on screen
  };
  const Case cases[] = {
      {"abc", true, "abc"},
      {"a b\tc\nd\r\ne", true, "abcde"},
      {"a\xC2\xA0" "b", true, "a\xC2\xA0" "b"},  // the no-break space has a quad
      {"\xE4\xB8\xAD\xE4\xB8\x81", true, "xx"},  // a glyph, then the missing-glyph box
      {"<b>a</b><i>b</i>", true, "ab"},
      {"<size=20>a</size><color=#ff0000>b</color><color=#00ff0080>c</color><color=blue>d</color>", true, "abcd"},
      {"<b><i>a</b></i>", true, "a"},  // closing order is not checked: each kind has its stack
      {"<b>a</b>", false, "<b>a</b>"},
      {"</b>a", true, "</b>a"},                          // nothing open to close
      {"<size=abc>a</size>", true, "<size=abc>a</size>"},  // malformed, and then nothing to close
      {"<size=>a", true, "<size=>a"},
      {"<color=nosuch>a", true, "<color=nosuch>a"},
      {"<color=#12345>a", true, "<color=#12345>a"},
      {"<b", true, "<b"},
      {"<<b>a", true, "<a"},
      {"<B>a", true, "<B>a"},
      {"", true, ""},
      {"   \n\t", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Settings();
    s.richText = c.rich;
    ASSERT_TRUE(gen.Populate(c.text, s));
    EXPECT_EQ(gen.vertexCount(), 4 * VisibleCount(c.shown));
    EXPECT_EQ(gen.vertexCount() % 4, 0);
  }
}

TEST_F(TextGeneratorTest, QuadCornersRunTopLeftTopRightBottomRightBottomLeft) {
  ASSERT_TRUE(gen.Populate("A", Settings(100, 100)));
  ASSERT_EQ(gen.vertexCount(), 4);
  engine::GlyphInfo g;
  ASSERT_TRUE(font->GetCharacterInfo('A', g, 10));
  // Line top at 100, ascent 8: baseline 92; the box is x 1..5, y 0..7.
  const engine::Vector2 pos[] = {{1, 99}, {5, 99}, {5, 92}, {1, 92}};
  const engine::Vector2 uv[] = {g.uvTopLeft, g.uvTopRight, g.uvBottomRight, g.uvBottomLeft};
  for (int i = 0; i < 4; ++i) {
    const auto& v = gen.verts()[std::size_t(i)];
    EXPECT_EQ((engine::Vector2{v.position.x, v.position.y}), pos[i]) << i;
    EXPECT_EQ((engine::Vector2{v.uv0.x, v.uv0.y}), uv[i]) << i;
    EXPECT_EQ(v.color, Color32(255, 255, 255, 255));
  }
  EXPECT_EQ(gen.rectExtents(), engine::Rect::MinMax(1, 92, 5, 99));
}

TEST_F(TextGeneratorTest, TagsSetColourSizeAndStyleOnAStack) {
  auto s = Settings();
  s.color = engine::Color(0, 0, 0, 1);
  ASSERT_TRUE(gen.Populate("<color=red>a<color=#0000FF80>b</color>c</color>d<size=20>e</size>"
                           "<b>f</b><i><b>g</b></i>",
                           s));
  ASSERT_EQ(gen.vertexCount(), 7 * 4);
  const Color32 colours[] = {{255, 0, 0, 255}, {0, 0, 255, 128}, {255, 0, 0, 255}, {0, 0, 0, 255}};
  for (int q = 0; q < 4; ++q) EXPECT_EQ(gen.verts()[std::size_t(q) * 4].color, colours[q]) << q;
  auto width = [&](int q) { return gen.verts()[std::size_t(q) * 4 + 1].position.x - gen.verts()[std::size_t(q) * 4].position.x; };
  auto height = [&](int q) { return gen.verts()[std::size_t(q) * 4].position.y - gen.verts()[std::size_t(q) * 4 + 3].position.y; };
  EXPECT_FLOAT_EQ(width(4), 8);  // size 20: box 2..10
  EXPECT_FLOAT_EQ(height(4), 14);
  EXPECT_FLOAT_EQ(width(5), 5);  // bold: one pixel wider
  EXPECT_FLOAT_EQ(width(6), 7);  // "g" bold italic: 0..7 (its descender leans left)
  // "e" at size 20 makes the line 20 tall: its baseline is 16 below the top.
  EXPECT_FLOAT_EQ(gen.verts()[4 * 4 + 3].position.y, 1000 - 16);
  ASSERT_EQ(gen.lineCount(), 1);
  EXPECT_FLOAT_EQ(gen.lines()[0].height, 20);
}

TEST_F(TextGeneratorTest, HugeSizeTagIsClamped) {
  ASSERT_TRUE(gen.Populate("<size=100000000>A</size>", Settings()));
  ASSERT_EQ(gen.vertexCount(), 4);
  engine::GlyphInfo g;
  ASSERT_TRUE(font->GetCharacterInfo('A', g, engine::Font::kMaxSize));
  EXPECT_FLOAT_EQ(gen.verts()[1].position.x - gen.verts()[0].position.x, float(g.glyphWidth()));
  EXPECT_LE(font->texture()->width(), engine::Font::kMaxAtlasSide);
}

TEST_F(TextGeneratorTest, WrapsAtSpacesOnlyAndBreaksOverlongWords) {
  struct Case {
    const char* text;
    float width;
    std::vector<int> lineStarts;
  };
  // Letters advance 6, spaces and no-break spaces 3.
  const Case cases[] = {
      {"aaa bbb", 100, {0}},
      {"aaa bbb", 30, {0, 4}},             // "bbb" moves down whole
      {"aaaaaaaaaa", 30, {0, 5}},          // five letters fill 30 exactly
      {"aaaaaaaaaaa", 30, {0, 5, 10}},     // no space: broken where it does not fit
      {"ab", 0, {0, 1}},                   // every line holds at least one character
      {"aa bb\xC2\xA0" "cc", 40, {0, 3}},   // "bb cc" stays together across the no-break space
      {"aa\xC2\xA0" "bb\xC2\xA0" "cc", 40, {0, 7}},  // no space at all: the word is broken
      {"a\nb", 100, {0, 2}},
      {"a\n", 100, {0, 2}},                // a final break opens an empty line
      {"<b>aaa</b> bbb", 30, {0, 11}},     // tags take no room
      {"aaa     bbb", 30, {0, 8}},         // spaces hang past the edge, the last one breaks
      {"a\tb", 20, {0, 2}},                // a tab is no break opportunity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " in " << c.width);
    ASSERT_TRUE(gen.Populate(c.text, Settings(c.width, 1000)));
    EXPECT_EQ(LineStarts(), c.lineStarts);
  }
  // Overflow keeps one line however narrow.
  auto s = Settings(10, 1000);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  ASSERT_TRUE(gen.Populate("aaa bbb ccc", s));
  EXPECT_EQ(LineStarts(), std::vector<int>{0});
}

TEST_F(TextGeneratorTest, TruncationDropsWholeLines) {
  struct Case {
    float height;
    VerticalWrapMode mode;
    int lines, quads;
  };
  const Case cases[] = {
      {30, VerticalWrapMode::Truncate, 3, 3}, {29.5f, VerticalWrapMode::Truncate, 2, 2},
      {10, VerticalWrapMode::Truncate, 1, 1}, {9, VerticalWrapMode::Truncate, 0, 0},
      {0, VerticalWrapMode::Truncate, 0, 0},  {9, VerticalWrapMode::Overflow, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << (c.mode == VerticalWrapMode::Truncate ? " truncate" : " overflow"));
    auto s = Settings(100, c.height);
    s.verticalOverflow = c.mode;
    ASSERT_TRUE(gen.Populate("a\nb\nc", s));
    EXPECT_EQ(gen.lineCount(), c.lines);
    EXPECT_EQ(gen.vertexCount(), 4 * c.quads);
    if (c.mode == VerticalWrapMode::Truncate)
      for (const auto& l : gen.lines()) {
        EXPECT_LE(l.topY, c.height);
        EXPECT_GE(l.topY - l.height, -0.01f);
      }
  }
  // Wrapped lines truncate the same way: "aaa bbb ccc" in 30 x 20 keeps "aaa" and "bbb".
  ASSERT_TRUE(gen.Populate("aaa bbb ccc", Settings(30, 20)));
  EXPECT_EQ(gen.vertexCount(), 6 * 4);
}

TEST_F(TextGeneratorTest, NineAnchorsPlaceTheBlock) {
  // Two lines, "A" and "AAA" (widths 6 and 18, 10 tall each), in a 100 x 50 rectangle.
  struct Case {
    TextAnchor anchor;
    float line0X, line1X, top;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0, 50},      {TextAnchor::UpperCenter, 47, 41, 50},
      {TextAnchor::UpperRight, 94, 82, 50},   {TextAnchor::MiddleLeft, 0, 0, 35},
      {TextAnchor::MiddleCenter, 47, 41, 35}, {TextAnchor::MiddleRight, 94, 82, 35},
      {TextAnchor::LowerLeft, 0, 0, 20},      {TextAnchor::LowerCenter, 47, 41, 20},
      {TextAnchor::LowerRight, 94, 82, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.anchor));
    auto s = Settings(100, 50);
    s.textAnchor = c.anchor;
    ASSERT_TRUE(gen.Populate("A\nAAA", s));
    ASSERT_EQ(gen.vertexCount(), 16);
    EXPECT_EQ(TopLeft(0), (engine::Vector2{c.line0X + 1, c.top - 1}));
    EXPECT_EQ(TopLeft(1), (engine::Vector2{c.line1X + 1, c.top - 11}));
  }
  // Positions are relative to the pivot, and a wrapped line's breaking space is not counted.
  auto s = Settings(30, 50);
  s.pivot = {0.5f, 0.5f};
  s.textAnchor = TextAnchor::UpperRight;
  ASSERT_TRUE(gen.Populate("aaa bbb", s));
  EXPECT_EQ(TopLeft(0), (engine::Vector2{15 - 18 + 1, 25 - 1}));
  EXPECT_EQ(engine::TextAnchorPivot(TextAnchor::LowerRight), (engine::Vector2{1, 0}));
  EXPECT_EQ(engine::TextAnchorPivot(TextAnchor::MiddleCenter), (engine::Vector2{0.5f, 0.5f}));
}

TEST_F(TextGeneratorTest, AnswersLineAndCharacterPositions) {
  ASSERT_TRUE(gen.Populate("ab\n<b>c</b>AV", Settings(100, 100)));
  ASSERT_EQ(gen.characterCount(), 14);  // 13 code points and the end
  EXPECT_EQ(LineStarts(), (std::vector<int>{0, 3}));
  const auto& ch = gen.characters();
  EXPECT_EQ(ch[0].cursorPos, (engine::Vector2{0, 100}));
  EXPECT_EQ(ch[1].cursorPos, (engine::Vector2{6, 100}));
  EXPECT_FLOAT_EQ(ch[1].charWidth, 6);
  EXPECT_EQ(ch[2].cursorPos, (engine::Vector2{12, 100}));  // the break, at the line's end
  EXPECT_FLOAT_EQ(ch[2].charWidth, 0);
  EXPECT_EQ(ch[3].cursorPos, (engine::Vector2{0, 90}));  // "<b>" takes no room
  EXPECT_FLOAT_EQ(ch[3].charWidth, 0);
  EXPECT_EQ(ch[6].cursorPos, (engine::Vector2{0, 90}));  // "c"
  EXPECT_FLOAT_EQ(ch[6].charWidth, 7);                  // bold
  EXPECT_EQ(ch[11].cursorPos, (engine::Vector2{7, 90}));   // "A"
  EXPECT_EQ(ch[12].cursorPos, (engine::Vector2{12, 90}));  // "V", kerned 1 closer
  EXPECT_EQ(ch[13].cursorPos, (engine::Vector2{18, 90}));  // the end
  EXPECT_FLOAT_EQ(gen.lines()[1].topY, 90);
  EXPECT_FLOAT_EQ(gen.lines()[1].height, 10);
}

TEST_F(TextGeneratorTest, ScaleFactorWorksInPixelsAndPreferredSizes) {
  auto s = Settings(100, 100);
  s.scaleFactor = 2;
  ASSERT_TRUE(gen.Populate("A", s));
  EXPECT_EQ(TopLeft(0), (engine::Vector2{2, 200 - 2}));  // size 20 in a 200 x 200 px rectangle
  EXPECT_FLOAT_EQ(gen.GetPreferredWidth("aaa bbb", Settings(10, 10)), 39);
  EXPECT_FLOAT_EQ(gen.GetPreferredHeight("aaa bbb", Settings(30, 10)), 20);
  EXPECT_FALSE(gen.Populate("A", TextGenerationSettings{}));  // no font
  EXPECT_EQ(gen.vertexCount(), 0);
}

}  // namespace
