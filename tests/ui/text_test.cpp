// The Text graphic on the generator: units and pixels per unit, the font's atlas as its
// texture, repopulating after an atlas repack, Text as a layout input, and MeshText's info after each mesh build.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Font.h"
#include "engine/Texture2D.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Text.h"
#include "tests/support/SyntheticFace.h"

namespace {

using engine::Vector2;

class TextTest : public uitest::UiTest {
 protected:
  engine::Text* NewText(const std::string& text, Vector2 size = {200, 100}) {
    auto* t = Add<engine::Text>("Text");
    t->SetFont(font);
    t->SetFontSize(10);
    t->rectTransform()->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    t->rectTransform()->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
    t->SetText(text);
    return t;
  }
  static Vector2 Corner(const engine::Graphic& g, int i) {
    const auto& v = g.mesh().GetVertex(i);
    return {v.position.x, v.position.y};
  }
  std::shared_ptr<engine::Font> font = halltest::MakeSyntheticFont();
};

TEST_F(TextTest, MeshIsInUnitsWhateverThePixelsPerUnit) {
  for (float scale : {1.f, 2.f}) {
    SCOPED_TRACE(scale);
    canvas->SetScaleFactor(scale);
    engine::Text* t = NewText("A b");
    Frame();
    EXPECT_FLOAT_EQ(t->pixelsPerUnit(), scale);
    ASSERT_EQ(t->mesh().vertexCount(), 8);
    ASSERT_EQ(t->mesh().indexCount(), 12);
    // A 200 x 100 rect around its centre: top-left (-100, 50); "A" box x 1..5, y 0..7, ascent 8.
    EXPECT_EQ(Corner(*t, 0), (Vector2{-99, 49}));
    EXPECT_EQ(Corner(*t, 2), (Vector2{-95, 42}));
    engine::GlyphInfo g;
    EXPECT_TRUE(font->GetCharacterInfo('A', g, int(10 * scale)));  // glyphs asked at the pixel size
    EXPECT_EQ(t->drawRecord().texture, font->texture().get());
    engine::Object::DestroyImmediate(t->node());
  }
}

TEST_F(TextTest, SettingsMarkTheMeshAndPreferredSizesAreInUnits) {
  engine::Text* t = NewText("aaa bbb", {30, 100});
  Frame();
  EXPECT_EQ(t->cachedTextGenerator().lineCount(), 2);
  EXPECT_FLOAT_EQ(t->preferredWidth(), 39);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 20);
  t->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  EXPECT_TRUE(t->verticesDirty());
  Frame();
  EXPECT_EQ(t->cachedTextGenerator().lineCount(), 1);
  t->SetAlignment(engine::TextAnchor::UpperRight);
  Frame();
  EXPECT_FLOAT_EQ(Corner(*t, 0).x, 15 - 39 + 1);
  auto* plain = Add<engine::Text>("Plain");
  EXPECT_EQ(plain->font(), engine::Font::GetBuiltin(engine::Font::kBuiltinName).get());
}

TEST_F(TextTest, TextsRepopulateAfterAnAtlasRepack) {
  engine::Text* small = NewText("Z");
  engine::Text* other = NewText("Q");
  Frame();
  const engine::Vector4 before = small->mesh().GetVertex(0).uv0;
  // Another text asks for far more than a full atlas holds; the repack moves everyone's glyphs.
  std::string ascii;
  for (char c = '!'; c <= '~'; ++c) ascii += c;
  int rebuilds = font->rebuildCount();
  engine::Text* big = NewText("", {5000, 5000});
  for (int size = 512; size > 400; --size) {
    big->SetText("<size=" + std::to_string(size) + ">" + ascii + "</size>");
    Frame();
    engine::GlyphInfo gone;
    if (!font->GetCharacterInfo('Z', gone, 10)) break;
  }
  ASSERT_GT(font->rebuildCount(), rebuilds);
  // The moved texts were marked; the next frame lays them out on the new places.
  Frame();
  for (engine::Text* t : {small, other}) {
    engine::GlyphInfo now;
    const char32_t ch = t == small ? 'Z' : 'Q';
    ASSERT_TRUE(font->GetCharacterInfo(ch, now, 10));
    EXPECT_FLOAT_EQ(t->mesh().GetVertex(0).uv0.x, now.uvTopLeft.x);
    EXPECT_FLOAT_EQ(t->mesh().GetVertex(0).uv0.y, now.uvTopLeft.y);
  }
  EXPECT_FALSE(small->mesh().GetVertex(0).uv0 == before);
  // The repacking text itself was not marked by its own request.
  EXPECT_FALSE(big->verticesDirty());
}

TEST_F(TextTest, GroupsAndFittersTakeATextsPreferredSize) {
  // A fitted column of two texts: one line "aaa bbb" is 39 x 10, two lines 39 x 20.
  auto* column = Add<engine::VerticalLayoutGroup>("Column");
  column->SetSpacing(5);
  column->SetChildForceExpandHeight(false);
  auto* fitter = column->node()->AddComponent<engine::SizeFitter>();
  fitter->SetHorizontalFit(engine::SizeFitter::Fit::PreferredSize);
  fitter->SetVerticalFit(engine::SizeFitter::Fit::PreferredSize);
  engine::Text* one = NewText("aaa bbb");
  engine::Text* two = NewText("aaa bbb\naaa bbb");
  one->node()->SetParent(column->node(), false);
  two->node()->SetParent(column->node(), false);
  Frame();
  EXPECT_EQ(column->rectTransform()->rect().size(), (Vector2{39, 10 + 5 + 20}));
  EXPECT_EQ(one->rectTransform()->rect().size(), (Vector2{39, 10}));
  EXPECT_EQ(two->rectTransform()->rect().size(), (Vector2{39, 20}));

  // A new string resizes the column at the next rebuild.
  one->SetText("aaa bbb aaa bbb");
  Frame();
  EXPECT_GT(column->rectTransform()->rect().width, 39);

  // Narrowed to 30, the text's height is asked after its width is set: it wraps to two lines.
  fitter->SetHorizontalFit(engine::SizeFitter::Fit::Unconstrained);
  column->rectTransform()->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 30);
  one->SetText("aaa bbb");
  Frame();
  EXPECT_EQ(one->rectTransform()->rect().size(), (Vector2{30, 20}));
  EXPECT_EQ(column->rectTransform()->rect().height, 20 + 5 + 40);

  // A fitter on the text's own node sizes it the same way.
  engine::Text* alone = NewText("aaa bbb", {5, 5});
  auto* own = alone->node()->AddComponent<engine::SizeFitter>();
  own->SetHorizontalFit(engine::SizeFitter::Fit::PreferredSize);
  own->SetVerticalFit(engine::SizeFitter::Fit::PreferredSize);
  Frame();
  EXPECT_EQ(alone->rectTransform()->rect().size(), (Vector2{39, 10}));
}

TEST_F(TextTest, MeshTextHandsItsInfoAfterEachBuild) {
  auto* t = Add<engine::MeshText>("Mesh");
  t->SetFont(font);
  t->SetFontSize(10);
  t->rectTransform()->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 200);
  t->rectTransform()->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, 100);
  t->node()->AddComponent<engine::Shadow>();
  std::vector<std::shared_ptr<engine::MeshTextInfo>> seen;
  t->SetOnMeshBuilt([&](std::shared_ptr<engine::MeshTextInfo> info) { seen.push_back(std::move(info)); });
  t->SetText("<b>a</b> b\nc");
  Frame();
  ASSERT_EQ(seen.size(), 1u);
  const engine::MeshTextInfo& info = *seen[0];
  EXPECT_EQ(info.characterCount, 12);
  EXPECT_EQ(info.visibleCharacterCount, 3);
  EXPECT_EQ(info.lineCount, 2);
  EXPECT_EQ(info.vertexCount, 2 * 3 * 6);  // the shadow's copy doubles the triangle stream
  EXPECT_EQ(info.charIndices, (std::vector<int>{3, 9, 11}));
  ASSERT_EQ(info.corners.size(), 12u);
  EXPECT_EQ((Vector2{info.corners[0].x, info.corners[0].y}), (Vector2{-99, 49}));
  t->SetText("x");
  Frame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]->visibleCharacterCount, 3);  // the first info is kept as it was
  EXPECT_EQ(seen[1]->visibleCharacterCount, 1);
  EXPECT_EQ(t->info(), seen[1]);
}

}  // namespace
