// The text mesh effects on hand-made glyph streams (six vertices a glyph), and Gradient through
// its binding on a real text.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/SyntheticFace.h"
#include "tests/widgets/WidgetsFixture.h"
#include "ui/Gradient.h"
#include "ui/Line.h"
#include "ui/NonBreakingSpaceTextComponent.h"
#include "ui/TextExtend.h"
#include "ui/TextGradient.h"

namespace {

using engine::Color32;
using engine::MeshBuilder;
using engine::UiVertex;

// `n` glyph quads, glyph i spanning x 10i..10i+8 and y `y`..`y`+10.
void AddGlyphs(MeshBuilder& mb, int n, float y = 0, float x0 = 0) {
  for (int i = 0; i < n; ++i) {
    const float x = x0 + 10.0f * float(i);
    const UiVertex quad[4] = {UiVertex::At({x, y + 10, 0}, {200, 100, 50, 255}, {0, 1}),
                              UiVertex::At({x + 8, y + 10, 0}, {200, 100, 50, 255}, {1, 1}),
                              UiVertex::At({x + 8, y, 0}, {200, 100, 50, 255}, {1, 0}),
                              UiVertex::At({x, y, 0}, {200, 100, 50, 255}, {0, 0})};
    mb.AddQuad(quad);
  }
}

// The x shift of each glyph's top-left corner against its place without effects.
std::vector<float> Shifts(const MeshBuilder& mb, int n) {
  const std::vector<UiVertex> s = mb.triangleStream();
  std::vector<float> out;
  for (int i = 0; i < n && std::size_t(6 * i) < s.size(); ++i) out.push_back(s[std::size_t(6 * i)].position.x - 10.0f * float(i));
  return out;
}

class MeshEffectsTest : public WidgetsFixture {
 protected:
  template <class E>
  E* On(const std::string& text, engine::TextAnchor align = engine::TextAnchor::UpperLeft) {
    engine::Node* n = NodeNamed("label");
    auto* t = n->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetAlignment(align);
    return n->AddComponent<E>();
  }
};

TEST_F(MeshEffectsTest, LetterSpacingFollowsTheAlignment) {
  using A = engine::TextAnchor;
  struct Case {
    std::string text;
    A align;
    int glyphs;
    std::vector<float> shifts;
  };
  const std::vector<Case> cases = {
      {"abcd", A::UpperLeft, 4, {0, 10, 20, 30}},
      {"abcd", A::LowerRight, 4, {-30, -20, -10, 0}},
      {"abcd", A::MiddleCenter, 4, {-15, -5, 5, 15}},
      {"abc", A::UpperCenter, 3, {-10, 0, 10}},
      {"ab c", A::MiddleRight, 3, {-30, -20, -10}},  // the space counts, has no glyph
  };
  for (const Case& c : cases) {
    auto* e = On<hostui::TextExtend>(c.text, c.align);
    e->_useColSpacing = true;
    e->_colSpacing = 10;
    MeshBuilder mb;
    AddGlyphs(mb, c.glyphs);
    e->Apply(mb);
    EXPECT_EQ(Shifts(mb, c.glyphs), c.shifts) << c.text;
  }
}

TEST_F(MeshEffectsTest, SpacingRangesPastTheStreamAreClipped) {
  // Tags make the text longer than its glyphs: the ranges run past the stream.
  auto* e = On<hostui::TextExtend>("<b>long line of text</b>\nand another");
  e->_useColSpacing = true;
  e->_colSpacing = 1;
  MeshBuilder mb;
  AddGlyphs(mb, 3);
  e->Apply(mb);
  EXPECT_EQ(Shifts(mb, 3), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(mb.vertexCount(), 18);
}

TEST_F(MeshEffectsTest, WarpLiftsTheMiddle) {
  auto* e = On<hostui::TextExtend>("x");
  e->_useWarp = true;
  e->_warp = 20;
  e->_warpLength = 100;
  MeshBuilder mb;
  // Two points far apart put the middle at 0; then vertices at 0, 50 and 100 from it.
  for (float x : {-150.f, 150.f, 0.f, 50.f, 100.f, 120.f}) mb.AddVertex({x, 0, 0}, {}, {});
  mb.AddTriangle(0, 1, 2);
  mb.AddTriangle(3, 4, 5);
  e->Apply(mb);
  const std::vector<UiVertex> s = mb.triangleStream();
  EXPECT_FLOAT_EQ(s[0].position.y, 0);
  EXPECT_FLOAT_EQ(s[2].position.y, 20);
  EXPECT_FLOAT_EQ(s[3].position.y, 15);
  EXPECT_FLOAT_EQ(s[4].position.y, 0);
  EXPECT_FLOAT_EQ(s[5].position.y, 0);
  e->_warpLength = 0;  // no NaN from a zero length
  e->Apply(mb);
  for (const UiVertex& v : mb.triangleStream()) EXPECT_TRUE(std::isfinite(v.position.y));
}

TEST_F(MeshEffectsTest, TextGradientCutsAtTheKeys) {
  auto* e = On<hostui::TextGradient>("ab");
  using engine::Color;
  struct Case {
    std::vector<engine::GradientColorKey> keys;
    bool vertical;
    int vertices;  // for two glyphs
  };
  const std::vector<Case> cases = {
      {{{Color::red(), 0}, {Color::blue(), 1}}, true, 12},
      {{{Color::red(), 0}, {Color::green(), 0.5f}, {Color::blue(), 1}}, true, 24},
      {{{Color::red(), 0}, {Color::green(), 0.5f}, {Color::blue(), 1}}, false, 24},
      {{{Color::green(), 0.3f}}, true, 12},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(e->gradientColor.SetKeys(c.keys, {}));
    e->isVertical = c.vertical;
    MeshBuilder mb;
    AddGlyphs(mb, 2);
    e->Apply(mb);
    const std::vector<UiVertex> s = mb.triangleStream();
    ASSERT_EQ(int(s.size()), c.vertices);
    // The start edge in the first key's colour; the end edge's corners in the last's.
    EXPECT_EQ(s[0].color, Color32(c.keys.front().color));
    EXPECT_EQ(s[s.size() / 2 - 4].color, Color32(c.keys.back().color));
    if (c.keys.size() == 3) {  // the cut at the middle of the glyph, in the gradient's colour there
      const UiVertex& cut = s[2];
      if (c.vertical) EXPECT_FLOAT_EQ(cut.position.y, 5);
      else EXPECT_FLOAT_EQ(cut.position.x, 4);
      EXPECT_EQ(cut.color, Color32(Color::green()));
    }
  }
  // One key fills the glyph.
  ASSERT_TRUE(e->gradientColor.SetKeys({{Color::green(), 0.3f}}, {}));
  MeshBuilder mb;
  AddGlyphs(mb, 1);
  e->Apply(mb);
  for (const UiVertex& v : mb.triangleStream()) EXPECT_EQ(v.color, Color32(0, 255, 0, 255));
}

TEST_F(MeshEffectsTest, TextGradientCompoundsItsCutsAndMultiplies) {
  auto* e = On<hostui::TextGradient>("a");
  using engine::Color;
  // Cuts at 0.5 and then 0.5 of the rest: y 5 and 2.5 on a glyph from 10 down to 0.
  ASSERT_TRUE(e->gradientColor.SetKeys({{Color::white(), 0}, {Color::white(), 0.5f}, {Color::white(), 0.5f},
                                        {Color::white(), 1}}, {}));
  MeshBuilder mb;
  AddGlyphs(mb, 1);
  e->Apply(mb);
  std::vector<UiVertex> s = mb.triangleStream();
  ASSERT_EQ(s.size(), 18u);
  EXPECT_FLOAT_EQ(s[2].position.y, 5);
  EXPECT_FLOAT_EQ(s[8].position.y, 2.5f);
  EXPECT_EQ(hostui::TextGradient::Multiply({255, 128, 2, 255}, {255, 255, 255, 128}), Color32(254, 127, 1, 127));
  e->isMultiplyTextColor = true;
  ASSERT_TRUE(e->gradientColor.SetKeys({{Color::white(), 0}, {Color::white(), 1}}, {}));
  mb.Clear();
  AddGlyphs(mb, 1);
  e->Apply(mb);
  EXPECT_EQ(mb.triangleStream()[0].color, Color32(199, 99, 49, 254));
}

TEST_F(MeshEffectsTest, GradientFollowsTheWholeTextsHeightAndAFlatStreamTakesTheBottom) {
  auto* e = On<hostui::Gradient>("ab\ncd");
  e->topColor = {255, 0, 0, 255};
  e->bottomColor = {0, 0, 1, 1};
  MeshBuilder mb;
  AddGlyphs(mb, 2, 10);  // upper line: y 10..20
  AddGlyphs(mb, 2, 0);   // lower line: y 0..10
  e->Apply(mb);
  const std::vector<UiVertex> s = mb.triangleStream();
  EXPECT_EQ(s[0].color, Color32(255, 0, 0, 255));   // top of the first line
  EXPECT_EQ(s[2].color, Color32(128, 0, 128, 255)); // its bottom: the middle
  EXPECT_EQ(s[14].color, Color32(0, 0, 255, 255));  // bottom of the second line
  std::vector<UiVertex> flat(6);
  e->ApplyGradient(flat, 0, 6);
  for (const UiVertex& v : flat) EXPECT_EQ(v.color, Color32(0, 0, 255, 255));
  e->ApplyGradient(flat, 4, 99);  // clipped
}

TEST_F(MeshEffectsTest, NonBreakingSpacesReplaceSpacesWhenTheTextChanges) {
  engine::Node* n = NodeNamed("nb");
  auto* t = n->AddComponent<engine::Text>();
  t->SetText("a b");
  n->AddComponent<hostui::NonBreakingSpaceTextComponent>();
  EXPECT_EQ(t->text(), "a\u00A0b");
  t->SetText("x  y");
  EXPECT_EQ(t->text(), "x\u00A0\u00A0y");
  t->SetText("plain");
  EXPECT_EQ(t->text(), "plain");
}

TEST_F(MeshEffectsTest, LineRanges) {
  const hostui::Line line(12, 4);
  EXPECT_EQ(line.StartVertexIndex(), 12);
  EXPECT_EQ(line.EndVertexIndex(), 35);
  EXPECT_EQ(line.VertexCount(), 24);
}

TEST_F(MeshEffectsTest, ScriptsColourATextWithGradient) {
  engine::Node* canvasNode = NodeNamed("Canvas");
  canvasNode->AddComponent<engine::Canvas>();
  engine::Node* n = NodeNamed("title", canvasNode);
  n->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 50});
  auto* t = n->AddComponent<engine::Text>();
  t->SetFont(halltest::MakeSyntheticFont());
  t->SetFontSize(10);
  t->SetText("ab\ncd");
  Run(R"(
    g = title:AddComponent(Gradient)
    g.topColor = Color32(255, 0, 0, 255)
    g.bottomColor = Color(0, 0, 1, 1)
  )");
  Step();
  ASSERT_EQ(t->mesh().vertexCount(), 24);  // a triangle stream: six a glyph
  EXPECT_EQ(Eval<int>("title:GetComponent(Engine.UI.Text):GetVertexColor(0).r"), 255);
  EXPECT_EQ(Eval<int>("title:GetComponent(Engine.UI.Text):GetVertexColor(20).b"), 255);
  EXPECT_EQ(Eval<int>("g.topColor.r"), 255);
}

}  // namespace
