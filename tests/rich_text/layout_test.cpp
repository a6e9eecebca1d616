// The layout on the synthetic face (size 10: letters advance 6 with a box 1..5 x 0..7, the gap
// after each character 8, lines at least 40 high): positions, wrapping, truncation, alignment,
// the run state of the tags, the settings' clamps and the relayout after a font rebuild.

#include <cmath>

#include "engine/Json.h"
#include "engine/NodeTemplate.h"
#include "engine/Texture2D.h"
#include "ui/rich_text/RichTextFields.h"
#include "tests/rich_text/RichTextFixture.h"

namespace {

using engine::Color32;
using engine::FontStyle;
using engine::HorizontalWrapMode;
using engine::TextAnchor;
using engine::VerticalWrapMode;
using hostui::CharType;

// Adds nothing to the shared fixture; it only gives these tests a suite of their own. The
// component under test, its font and the canvas node are inherited.
class RichTextLayout : public richtest::RichTextTest {};

TEST_F(RichTextLayout, TwoLettersOnOneLine) {
  rich->SetText("ab");
  ASSERT_EQ(rich->lines().size(), 1u);
  const auto& line = *rich->lines()[0];
  // The gap counts only between characters, so no 8 follows the second letter. The glyphs are just
  // 7 high, which leaves the line at its minimum height.
  EXPECT_EQ(line.width, 6 + 8 + 6);
  EXPECT_EQ(line.height, 40);
  EXPECT_EQ(rich->preferredWidth(), 20);
  EXPECT_EQ(rich->preferredHeight(), 40);
  const auto glyphs = Glyphs(*rich);
  // The parser appends a line break to the text; it takes part in the layout but yields no glyph,
  // hence two and not three.
  ASSERT_EQ(glyphs.size(), 2u);
  // Upper left of a 400 x 200 rect around its centre: x from -200, the line's bottom at 60.
  EXPECT_EQ(Left(*glyphs[0]), -200 + 0 + 1);
  // One advance and one gap further on, 6 + 8 = 14, plus the 1 by which the letter's box is inset.
  EXPECT_EQ(Left(*glyphs[1]), -200 + 14 + 1);
  // Vertex 0 is the top left corner and vertex 3 the bottom left. The rect's top is at 100 and the
  // line is 40 high, which puts its bottom at 60; the box reaches 7 above that.
  EXPECT_EQ(glyphs[1]->vertices[0].position.y, 60 + 7);
  EXPECT_EQ(glyphs[1]->vertices[3].position.y, 60);
  // The layout-element values.
  EXPECT_EQ(rich->minWidth(), 0);
  EXPECT_EQ(rich->flexibleHeight(), -1);
  EXPECT_EQ(rich->layoutPriority(), 0);
}

TEST_F(RichTextLayout, ARectNarrowerThanACharacterGivesEachCharacterItsLine) {
  // A letter advances 6 and can't fit in 3. The height of 400 leaves room for all the lines, so
  // that truncation doesn't hide the wrapping.
  rich->rectTransform()->SetSizeDelta({3, 400});
  rich->SetText("abc");
  // The wrap happens before the character that is too wide, even when the line holds nothing yet.
  // The first line is therefore finished empty, and a, b and c follow on one line each.
  ASSERT_EQ(rich->lines().size(), 4u);
  EXPECT_EQ(rich->lines()[0]->width, 0);
  EXPECT_TRUE(rich->lines()[0]->charDatas.empty());
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(rich->lines()[i]->charDatas.size(), 1u) << i;
    EXPECT_EQ(rich->lines()[i]->width, 6) << i;
  }
}

TEST_F(RichTextLayout, TruncateStopsAtTheFirstLineThatDoesNotFit) {
  // The second line ends at 40 + 5 + 40 = 85, within 100, and the third would end at 130.
  // Truncation is the default mode here, as nothing sets it before the text.
  rich->rectTransform()->SetSizeDelta({400, 100});
  rich->SetLineSpacing(5);
  rich->SetText("a\nb\nc\nd");
  ASSERT_EQ(rich->lines().size(), 2u);
  EXPECT_EQ(Glyphs(*rich).size(), 2u);
  // 40 + 5 + 40 + 5 + 40 (the line that did not fit) less one spacing.
  EXPECT_EQ(rich->preferredHeight(), 125);
  // Changing the mode lays the text out again at once; no frame passes before the new lines are
  // read. All four lines now count, with three spacings between them.
  rich->SetVerticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_EQ(rich->lines().size(), 4u);
  EXPECT_EQ(rich->preferredHeight(), 4 * 40 + 3 * 5);
}

TEST_F(RichTextLayout, WrappingIsPerCharacterAtTheCustomWidth) {
  // The custom width of 30 takes the place of the rect's 400 as the limit at which a line wraps.
  rich->SetIsCustomWidthToNewLine(true);
  rich->SetCustomWidthToNewLine(30);
  rich->SetText("ab cd");
  // "ab " is 6 + 8 + 6 + 8 + 3 = 31 wide less the gap: the space starts the next line, and
  // " cd" (3 + 8 + 6 + 8 + 6) wraps again before "d"; no word is kept whole.
  ASSERT_EQ(rich->lines().size(), 3u);
  EXPECT_EQ(rich->lines()[0]->charDatas.size(), 2u);
  // The second line holds a space and a c, but a space only moves the pen by 3 and records no
  // glyph. That is why the c is found at 3 + 8 + 1 from the line's start.
  EXPECT_EQ(rich->lines()[1]->charDatas.size(), 1u);
  EXPECT_EQ(rich->lines()[2]->charDatas.size(), 1u);
  EXPECT_EQ(Left(*Glyphs(*rich)[2]), -200 + 3 + 8 + 1);
  // With horizontal overflow the custom width is ignored too, although it is still switched on.
  rich->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_EQ(rich->lines().size(), 1u);
}

// Every anchor against three pivots: the line's left edge and top.
TEST_F(RichTextLayout, NineAnchorsAgainstPivots) {
  rich->rectTransform()->SetSizeDelta({200, 100});
  rich->SetText("ab");  // one line 20 wide, 40 high
  for (engine::Vector2 pivot : {engine::Vector2{0, 0}, engine::Vector2{0.5f, 0.5f}, engine::Vector2{1, 0.25f}}) {
    rich->rectTransform()->SetPivot(pivot);
    for (int a = 0; a < 9; ++a) {
      rich->SetAlignment(TextAnchor(a));
      const float left = a % 3 == 0 ? 0 : a % 3 == 1 ? 90 : 180;
      // Measured from the rect's bottom, the line's top is at 100, 70 or 40: flush with the top,
      // centred with (100 + 40) / 2, or resting on the bottom.
      const float top = 100 - (a / 3) * 30.f;
      ASSERT_EQ(rich->lines().size(), 1u);
      // Line positions are relative to the pivot. With a pivot of 1, 0.25 the rect's left edge is
      // at -200 and its bottom at -25, so every expected value shifts by that much.
      EXPECT_EQ(rich->lines()[0]->x, left - pivot.x * 200) << a << " " << pivot.x;
      EXPECT_EQ(rich->lines()[0]->y, top - pivot.y * 100) << a << " " << pivot.y;
    }
  }
}

// Three lines of 40 need 120 in a rect of 100. Centring them would put the top at 60 and bottom
// alignment at 70, both above the rect's top edge at 50. The layout holds the first line at that
// edge instead.
TEST_F(RichTextLayout, TallTextUnderMiddleAndLowerAnchorsStartsAtTheTop) {
  rich->rectTransform()->SetSizeDelta({400, 100});
  rich->SetVerticalOverflow(VerticalWrapMode::Overflow);
  rich->SetText("a\nb\nc");
  for (TextAnchor a : {TextAnchor::MiddleLeft, TextAnchor::LowerRight, TextAnchor::UpperCenter}) {
    rich->SetAlignment(a);
    EXPECT_EQ(rich->lines()[0]->y, 50) << int(a);
  }
}

TEST_F(RichTextLayout, AnUnderlineChangesColourAtAColourTagWithoutAGap) {
  rich->SetText("<u>ab<color=FF0000FF>cd</color></u>");
  const auto bars = Bars(*rich, CharType::UnderWire);
  std::vector<const hostui::CharData*> visible;
  // A bar may have no width, since a run that starts and ends at the same place is still recorded.
  // Such bars draw nothing and are left out of the count.
  for (const auto* b : bars)
    if (Right(*b) > Left(*b)) visible.push_back(b);
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(Left(*visible[0]), -200);
  EXPECT_EQ(Right(*visible[0]), -200 + 20);
  EXPECT_EQ(visible[0]->vertices[0].color, (Color32{0, 0, 0, 255}));
  // The second bar starts where the first one ended, at 20, and not at the c, which starts at 28.
  // This covers the gap between b and c. The end is 28 + 6 + 8 + 6 = 48.
  EXPECT_EQ(Left(*visible[1]), -200 + 20);
  EXPECT_EQ(Right(*visible[1]), -200 + 48);
  EXPECT_EQ(visible[1]->vertices[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Glyphs(*rich)[2]->vertices[0].color, (Color32{255, 0, 0, 255}));
}

TEST_F(RichTextLayout, OpenRunsGoOnAcrossAWrapToTheEnd) {
  rich->SetIsCustomWidthToNewLine(true);
  rich->SetCustomWidthToNewLine(30);
  rich->SetText("<u><d>abcd");
  // Two letters take 20, and a third would need 20 + 8 + 6 = 34, more than the 30 allowed. Neither
  // tag is closed, so each line must end its own bars and the next line must open them again at
  // its left edge.
  ASSERT_EQ(rich->lines().size(), 2u);
  for (CharType kind : {CharType::UnderWire, CharType::DeleteWire}) {
    const auto bars = Bars(*rich, kind);
    ASSERT_EQ(bars.size(), 2u) << int(kind);
    for (const auto* b : bars) {
      EXPECT_EQ(Left(*b), -200);
      EXPECT_EQ(Right(*b), -200 + 20);
    }
  }
  // A strike-through takes the component's colour, not the run's.
  rich->SetTColor(engine::Color(0, 1, 0, 1));
  rich->SetText("<color=FF0000FF><d>a</d>");
  EXPECT_EQ(Bars(*rich, CharType::DeleteWire).at(0)->vertices[0].color, (Color32{0, 255, 0, 255}));
}

TEST_F(RichTextLayout, StrayClosingTags) {
  // "</d>" and "</b>" are consumed; "</u>" and "</url>" show as text.
  rich->SetText("</d></b>a</u></url>");
  // The a, the four characters of the underline's closing tag and the six of the link's.
  EXPECT_EQ(Glyphs(*rich).size(), 1u + 4 + 6);
  EXPECT_TRUE(Bars(*rich, CharType::DeleteWire).empty());
  // A closing link resets the run colours; a reopened bar drops the open one undrawn.
  rich->SetText("<url=x><color=FF0000FF>a</url>b<u>c<u>d</u>");
  // The b is black though the colour tag was never closed; the end of the link put the colour
  // back.
  EXPECT_EQ(Glyphs(*rich)[1]->vertices[0].color, (Color32{0, 0, 0, 255}));
  ASSERT_EQ(Bars(*rich, CharType::UnderWire).size(), 1u);
  // The remaining bar starts under d, the fourth letter, 3 * 14 = 42 along. Had the first opening
  // counted, it would start under c at 28.
  EXPECT_EQ(Left(*Bars(*rich, CharType::UnderWire)[0]), -200 + 3 * 14);
}

TEST_F(RichTextLayout, BoldAndItalicCombine) {
  // The tags overlap without nesting. Bold and italic are independent states, so closing one
  // leaves the other as it was: b stays italic and e stays bold.
  rich->SetText("<b><i>a</b>b</i>c<i><b>d</i>e</b>f");
  const FontStyle expect[] = {FontStyle::BoldAndItalic, FontStyle::Italic, FontStyle::Normal,
                              FontStyle::BoldAndItalic, FontStyle::Bold,   FontStyle::Normal};
  const auto glyphs = Glyphs(*rich);
  ASSERT_EQ(glyphs.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    engine::GlyphInfo info;
    ASSERT_TRUE(font->GetCharacterInfo(char32_t('a' + k), info, 10, expect[k]));
    // The UV shows which style's glyph was drawn, as the font is asked for the same letter in the
    // expected style.
    EXPECT_EQ(glyphs[std::size_t(k)]->vertices[0].uv0.x, info.uvTopLeft.x) << k;
    EXPECT_EQ(Right(*glyphs[std::size_t(k)]) - Left(*glyphs[std::size_t(k)]), float(info.maxX - info.minX)) << k;
  }
}

TEST_F(RichTextLayout, SettingsClampAndRerun) {
  for (int size : {0, -5}) {
    rich->SetFontSize(size);
    EXPECT_EQ(rich->fontSize(), 1);
  }
  rich->SetFontSize(10);
  rich->SetText("abc");
  rich->SetMaxChars(-1);
  EXPECT_EQ(rich->maxChars(), 0);
  ASSERT_EQ(rich->lines().size(), 1u);
  // Zero characters still give one line, because the line break added by the parser is laid out
  // after the cut.
  EXPECT_TRUE(rich->lines()[0]->charDatas.empty());
  // A cut counts code points and never splits one; a tag cut in two is plain text.
  rich->SetMaxChars(1);
  rich->SetText("中文");
  // Two characters of three bytes each: the limit of 1 keeps the whole first one, and the added
  // line break comes on top of the limit.
  EXPECT_EQ(rich->parsedText(), U"中\n");
  EXPECT_EQ(Right(*Glyphs(*rich)[0]), -200 + 10);
  rich->SetMaxChars(4);
  rich->SetText("ab<b>c");
  EXPECT_EQ(rich->parsedText(), U"ab<b\n");
  EXPECT_EQ(Glyphs(*rich).size(), 4u);
  // An empty text keeps the previous parse and lays out nothing.
  rich->SetText("");
  EXPECT_TRUE(rich->lines().empty());
  // The mask is still that of the previous text, four characters and the line break.
  EXPECT_EQ(rich->strMask().size(), 5u);
  // Defaults.
  hostui::RichText* fresh = NewRichText("Fresh", canvasNode, {10, 10});
  EXPECT_EQ(fresh->lineHeght(), 40);
  EXPECT_EQ(fresh->offCharX(), 8);
  EXPECT_EQ(fresh->maxChars(), 1000);
  EXPECT_EQ(fresh->customWidthToNewLine(), 100);
  EXPECT_EQ(fresh->tColor().a, 1);
  EXPECT_TRUE(fresh->enableRichText());
  EXPECT_EQ(fresh->alignment(), TextAnchor::UpperLeft);
}

TEST_F(RichTextLayout, SizedRunsAreMeasuredAndDrawnAtTheirSizeWithinTheFontsCap) {
  rich->rectTransform()->SetSizeDelta({4000, 4000});
  rich->SetText("<size=80>a</size>b");
  const auto glyphs = Glyphs(*rich);
  ASSERT_EQ(glyphs.size(), 2u);
  // The box is 7 high at size 10, so it is 56 at size 80. This exceeds the minimum of 40 and
  // raises the line with it.
  EXPECT_EQ(glyphs[0]->vertices[0].position.y - glyphs[0]->vertices[3].position.y, 56);
  EXPECT_EQ(rich->lines()[0]->height, 56);
  // The advance grows to 48 with the size, but the gap stays 8. The b is back at size 10, so its
  // box is inset by 1.
  EXPECT_EQ(Left(*glyphs[1]), -2000 + 48 + 8 + 1);
  // Hostile sizes are clamped to 1..512; digits beyond 32 bits are plain text.
  rich->SetText("<size=100000000>a<size=0>b");
  // The expected height comes from the font itself, as 7 * 51.2 is not a whole number.
  engine::GlyphInfo big;
  font->GetCharacterInfo(U'a', big, 512);
  EXPECT_EQ(Glyphs(*rich)[0]->vertices[0].position.y - Glyphs(*rich)[0]->vertices[3].position.y,
            float(big.maxY - big.minY));
  EXPECT_EQ(rich->lines()[0]->height, float(big.maxY - big.minY));
  rich->SetText("<size=99999999999>a");
  // The 18 characters of the tag are drawn, and then the a.
  EXPECT_EQ(Glyphs(*rich).size(), 19u);
}

TEST_F(RichTextLayout, TheFirstFrameTakesTheBuiltInFontAndAFontRebuildRelaysOutNextFrame) {
  engine::Node* n = engine::Node::New("Plain", canvasNode);
  auto* plain = n->AddComponent<hostui::RichText>();
  plain->SetText("x");
  EXPECT_TRUE(plain->lines().empty());  // no font before the first frame
  Frame();
  EXPECT_EQ(plain->font(), engine::Font::GetBuiltin("Arial.ttf").get());
  EXPECT_EQ(plain->lines().size(), 1u);
  EXPECT_EQ(plain->mainTexture(), plain->font()->texture().get());

  rich->SetText("a");
  Frame();
  engine::GlyphInfo before;
  font->GetCharacterInfo(U'a', before, 10);
  // Enough large glyphs to make the atlas grow, which moves every UV.
  const int rebuilds = font->rebuildCount();
  // Each pass asks for larger letters until the rebuild count changes. The bound of 200 ends the
  // loop if it never does, and the assertion after it then fails.
  for (int size = 100; font->rebuildCount() == rebuilds && size < 200; size += 10)
    font->RequestCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZ", size);
  ASSERT_GT(font->rebuildCount(), rebuilds);
  engine::GlyphInfo after;
  font->GetCharacterInfo(U'a', after, 10);
  // The test proves something only if the UV really moved.
  ASSERT_NE(after.uvTopLeft.x, before.uvTopLeft.x);
  // The rebuild itself changes nothing in the component; the old UV stays until the next frame
  // lays the text out again.
  EXPECT_EQ(Glyphs(*rich)[0]->vertices[0].uv0.x, before.uvTopLeft.x);
  Frame();
  EXPECT_EQ(Glyphs(*rich)[0]->vertices[0].uv0.x, after.uvTopLeft.x);
}

TEST_F(RichTextLayout, ARebuildCausedByItsOwnGlyphsIsSettledAtOnce) {
  // At size 150 the 52 letters take several thousand units, so the rect is made large enough to
  // keep them from wrapping or being cut off.
  rich->rectTransform()->SetSizeDelta({100000, 100000});
  Frame();
  const int rebuilds = font->rebuildCount();
  // Big glyphs of their own grow the atlas while the layout runs, moving the UVs it recorded.
  rich->SetText("<size=150>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz</size>");
  ASSERT_GT(font->rebuildCount(), rebuilds);
  const auto glyphs = Glyphs(*rich);
  ASSERT_EQ(glyphs.size(), 52u);
  // No frame has passed since the text was set, yet every glyph must match the atlas as it is now,
  // including the early letters recorded before it grew.
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    const char32_t ch = k < 26 ? char32_t('A' + k) : char32_t('a' + k - 26);
    engine::GlyphInfo info;
    ASSERT_TRUE(font->GetCharacterInfo(ch, info, 150));
    EXPECT_EQ(glyphs[k]->vertices[0].uv0.x, info.uvTopLeft.x) << k;
    EXPECT_EQ(glyphs[k]->vertices[2].uv0.y, info.uvBottomRight.y) << k;
  }
  Frame();  // the mesh
  int relayouts = 0;
  // Counts how often the vertices are marked dirty over two idle frames. A rebuild that was
  // already settled must not start another layout, or the text could go on relaying itself out.
  const auto id = rich->AddDirtyVerticesCallback([&] { ++relayouts; });
  Frame();
  Frame();
  // The callback holds a reference to a local variable, so it is removed before the test returns.
  rich->RemoveDirtyCallback(id);
  EXPECT_EQ(relayouts, 0);
}

TEST_F(RichTextLayout, TemplatesSetTheFieldsThroughTheSetters) {
  // The fields are declared before the spawn that applies them.
  hostui::DeclareRichTextFields();
  engine::Json tree;
  std::string error;
  ASSERT_TRUE(engine::Json::Parse(R"({"name": "Notice", "components": [
      {"type": "RichText", "fields": {"text": "<b>hi</b>", "fontSize": -3, "maxChars": -1, "lineHeght": 30,
       "alignment": 42, "horizontalOverflow": 1, "color": [1, 0, 0, 1], "outLineColor": [0, 1, 0, 1],
       "isNeedOutLine": true, "enableRichText": false}}]})", tree, error)) << error;
  engine::Node* n = engine::NodeTemplate::Spawn(tree, canvasNode, nullptr);
  ASSERT_NE(n, nullptr);
  auto* t = n->GetComponent<hostui::RichText>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text(), "<b>hi</b>");
  // The size of -3 and the limit of -1 end up clamped just as through the setters, and the
  // alignment of 42 becomes the last anchor, lower right.
  EXPECT_EQ(t->fontSize(), 1);
  EXPECT_EQ(t->maxChars(), 0);
  EXPECT_EQ(t->lineHeght(), 30);
  EXPECT_EQ(t->alignment(), TextAnchor::LowerRight);
  EXPECT_EQ(t->horizontalOverflow(), HorizontalWrapMode::Overflow);
  EXPECT_EQ(t->tColor().r, 1);
  // The JSON gives colours as fractions from 0 to 1, while the outline colour is kept in bytes, so
  // 1 becomes 255.
  EXPECT_EQ(t->outLineColor(), (Color32{0, 255, 0, 255}));
  EXPECT_TRUE(t->isNeedOutLine());
  EXPECT_FALSE(t->enableRichText());
}

}  // namespace
