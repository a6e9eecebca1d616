// EmojiText on the synthetic face: emoji quads, link colours, ranges and boxes, the table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Reflection.h"
#include "engine/TextAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SyntheticFace.h"
#include "tests/widgets/WidgetsFixture.h"
#include "ui/EmojiText.h"

namespace {

using engine::Vector2;
using hostui::EmojiText;

std::shared_ptr<engine::TextAsset> Table(const std::string& text) {
  return std::make_shared<engine::TextAsset>("emoji", "emoji.txt", std::vector<uint8_t>(text.begin(), text.end()));
}
const char* kTable = "id\tkey\tname\tx\ty\tsize\n1\t[ab1]\tsmile\t0.25\t0.5\t0.125\n\n2\t[cd]\tsad\t0\t0\t0.0625\textra\n";

class EmojiTextTest : public WidgetsFixture {
 protected:
  void SetUp() override {
    WidgetsFixture::SetUp();
    EmojiText::ResetEmojiIndex();
    canvasNode_ = NodeNamed("Canvas");
    canvasNode_->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    EmojiText::ResetEmojiIndex();
    WidgetsFixture::TearDown();
  }
  template <class T = EmojiText>
  T* Make(const std::string& text, Vector2 size = {400, 100}, std::shared_ptr<engine::TextAsset> table = nullptr) {
    engine::Node* n = NodeNamed("label", canvasNode_);
    n->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    T* t = n->AddComponent<T>();
    t->SetFont(font_);
    t->SetFontSize(10);
    if constexpr (std::is_same_v<T, EmojiText>) {
      if (table) t->SetEmoji(table);
    }
    t->SetText(text);
    return t;
  }
  void Build() { Step(); }
  std::shared_ptr<engine::Font> font_ = halltest::MakeSyntheticFont();
  engine::Node* canvasNode_ = nullptr;
};

TEST_F(EmojiTextTest, PlainTextDrawsLikeTheBaseText) {
  auto* plain = Make<engine::Text>("Hello world\nagain");
  auto* emoji = Make("Hello world\nagain", {400, 100}, Table(kTable));
  Build();
  ASSERT_EQ(plain->mesh().vertexCount(), emoji->mesh().vertexCount());
  for (int i = 0; i < plain->mesh().vertexCount(); ++i)
    EXPECT_EQ(plain->mesh().GetVertex(i).position, emoji->mesh().GetVertex(i).position) << i;
}

TEST_F(EmojiTextTest, ATablePlaceholderBecomesOneSquareQuad) {
  auto* plain = Make<engine::Text>("x[ab1]y");
  auto* t = Make("x[ab1]y", {400, 100}, Table(kTable));
  Build();
  ASSERT_EQ(plain->mesh().vertexCount(), 28);
  ASSERT_EQ(t->mesh().vertexCount(), 12);  // 16 fewer
  const engine::MeshBuilder& m = t->mesh();
  // Bottom-left, bottom-right, top-right, top-left; as wide as high, from the first character.
  const engine::Vector3 bl = m.GetVertex(4).position, br = m.GetVertex(5).position, tr = m.GetVertex(6).position,
                        tl = m.GetVertex(7).position;
  EXPECT_EQ(bl, plain->mesh().GetVertex(7).position);
  EXPECT_FLOAT_EQ(tl.y - bl.y, 7);
  EXPECT_FLOAT_EQ(br.x - bl.x, 7);
  EXPECT_FLOAT_EQ(tr.x - tl.x, 7);
  const float inset = 0.125f / 64;
  EXPECT_EQ(m.GetVertex(4).uv1, engine::Vector4(0.25f + inset, 0.5f + inset, 0, 0));
  EXPECT_EQ(m.GetVertex(5).uv1, engine::Vector4(0.375f - inset, 0.5f + inset, 0, 0));
  EXPECT_EQ(m.GetVertex(6).uv1, engine::Vector4(0.375f - inset, 0.625f - inset, 0, 0));
  EXPECT_EQ(m.GetVertex(7).uv1, engine::Vector4(0.25f + inset, 0.625f - inset, 0, 0));
  EXPECT_EQ(m.GetVertex(8).position, plain->mesh().GetVertex(24).position);  // "y" where it was
  ASSERT_NE(EmojiText::emojiIndex(), nullptr);
  EXPECT_EQ(EmojiText::emojiIndex()->size(), 2u);
}

TEST_F(EmojiTextTest, OffsetsUnknownPlaceholdersAndRichTextOff) {
  auto* t = Make("[zz9][ab1]", {400, 100}, Table(kTable));
  t->m_EmojiOffsetX = 2;
  t->m_EmojiOffsetY = -1;
  t->SetVerticesDirty();
  Build();
  ASSERT_EQ(t->mesh().vertexCount(), 5 * 4 + 4);
  auto* plainNow = Make<engine::Text>("[zz9][ab1]");
  Build();
  EXPECT_EQ(t->mesh().GetVertex(20).position,
            plainNow->mesh().GetVertex(23).position + engine::Vector3(2, -1, 0));
  t->SetSupportRichText(false);
  Build();
  EXPECT_EQ(t->mesh().vertexCount(), 40);  // all plain characters
}

TEST_F(EmojiTextTest, LinksShowInBlueAndReportTheirName) {
  auto* t = Make("Go <a href=shop>Buy</a> now");
  std::vector<std::string> clicked;
  t->onHrefClick = [&](const std::string& name) { clicked.push_back(name); };
  Build();
  EXPECT_EQ(t->outputText(), "Go <color=blue>Buy</color> now");
  ASSERT_EQ(t->hrefInfos().size(), 1u);
  const hostui::HrefInfo& h = t->hrefInfos()[0];
  EXPECT_EQ(h.name, "shop");
  EXPECT_EQ(h.newStartIndex, 8);
  EXPECT_EQ(h.newEndIndex, 20);
  for (int i = 8; i < 20; ++i) EXPECT_EQ(t->mesh().GetVertex(i).color, engine::Color32(0, 0, 255, 255)) << i;
  EXPECT_EQ(t->mesh().GetVertex(0).color, engine::Color32(255, 255, 255, 255));
  ASSERT_EQ(h.boxes.size(), 1u);
  const engine::Rect box = h.boxes[0];
  // The box spans exactly the three glyphs.
  EXPECT_FLOAT_EQ(box.xMin(), t->mesh().GetVertex(8).position.x);
  EXPECT_FLOAT_EQ(box.xMax(), t->mesh().GetVertex(17).position.x);

  // A click through the event path: inside the box, then beside it.
  engine::PointerData p;
  p.position = Vector2{640, 360} + Vector2{box.x + box.width / 2, box.y + box.height / 2};
  t->OnEvent(engine::EventKind::PointerClick, p);
  p.position = Vector2{640, 360} + Vector2{box.xMax() + 10, box.y + 1};
  t->OnEvent(engine::EventKind::PointerClick, p);
  EXPECT_EQ(clicked, std::vector<std::string>{"shop"});
  EXPECT_EQ(Logged("点击了:shop"), 1);
}

TEST_F(EmojiTextTest, AWrappedLinkGetsABoxPerLineAndTheFirstOfTwoWins) {
  auto* t = Make("<a href=w>aaaa bbbb</a> <a href=second>cc</a>", {30, 100});
  Build();
  ASSERT_EQ(t->hrefInfos().size(), 2u);
  const auto& first = t->hrefInfos()[0];
  ASSERT_EQ(first.boxes.size(), 2u);
  EXPECT_GT(first.boxes[0].yMin(), first.boxes[1].yMax() - 1);  // the second line lies below
  EXPECT_EQ(t->HrefAt(first.boxes[0].center())->name, "w");
  EXPECT_EQ(t->HrefAt(first.boxes[1].center())->name, "w");
  const auto& second = t->hrefInfos()[1];
  ASSERT_EQ(second.boxes.size(), 1u);
  EXPECT_EQ(t->HrefAt(second.boxes[0].center())->name, "second");
}

TEST_F(EmojiTextTest, ALinkAfterPlaceholdersAndWithSpacesAndTagsIsBoxedOnItsGlyphs) {
  auto* t = Make("[ab1][zz]<a href=n>x <b>y</b></a>z", {400, 100}, Table(kTable));
  Build();
  // One emoji quad (4), four plain characters (16), then x and y.
  ASSERT_EQ(t->mesh().vertexCount(), 4 + 16 + 8 + 4);
  const auto& h = t->hrefInfos().at(0);
  EXPECT_EQ(h.newStartIndex, 20);
  EXPECT_EQ(h.newEndIndex, 28);
  ASSERT_EQ(h.boxes.size(), 1u);
  EXPECT_FLOAT_EQ(h.boxes[0].xMin(), t->mesh().GetVertex(20).position.x);
  EXPECT_FLOAT_EQ(h.boxes[0].xMax(), t->mesh().GetVertex(25).position.x);  // y's right edge, not z's
}

TEST_F(EmojiTextTest, TheTableComesFromTheFirstTextThatHasOne) {
  auto* first = Make("[ab1]");
  Build();
  EXPECT_EQ(EmojiText::emojiIndex(), nullptr);  // no asset: nothing latched
  EXPECT_EQ(first->mesh().vertexCount(), 20);
  auto* second = Make("[ab1]", {400, 100}, Table(kTable));
  Build();
  EXPECT_EQ(second->mesh().vertexCount(), 4);
  first->SetVerticesDirty();
  Build();
  EXPECT_EQ(first->mesh().vertexCount(), 4);  // the shared table serves every text
}

TEST_F(EmojiTextTest, TableLoading) {
  struct Case {
    std::string text;
    std::size_t entries;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"0\t[hdr]\tx\t1\t1\t1\n1\t[a]\tx\t1\t2\t3", 1, true},      // the header line is never read
      {"h\n1\t[a]\tx\t1\t2\t3\n2\t[b]\tx\t1\t2\n3\t[c]\tx\t1\t2\t3", 1, false},  // five fields end it
      {"h\n1\t[a]\tx\t1\t2\t3\n2\t[a]\tx\t1\t2\t3", 1, false},     // a key twice
      {"h\n1\t[a]\tx\t1,5\t2\t3", 0, false},                       // invariant numbers only
      {"", 0, true},
  };
  for (const Case& c : cases) {
    EmojiText::Table table;
    std::string error;
    EXPECT_EQ(EmojiText::LoadTable(c.text, table, error), c.ok) << c.text;
    EXPECT_EQ(table.size(), c.entries) << c.text;
  }
  // Templates set the text's own fields and the base text's.
  const engine::Reflection::Type* type = engine::Reflection::Find("EmojiText");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"Emoji", "m_EmojiOffsetX", "text", "alignment", "supportRichText", "color"})
    EXPECT_NE(type->FindField(field), nullptr) << field;
  EXPECT_EQ(EmojiText::ReplaceRichText("<color=red>a b</color>\t<size=3>c</size><a href=x>d</a><b>e</b><i>f</i>\n"),
            "abcdef");
}

TEST_F(EmojiTextTest, ALongTextOnAShortStreamReadsNoVertexPastIt) {
  // Two lines fit; the link and the emoji lie in dropped lines.
  auto* t = Make("a\nb\nc\nd <a href=gone>far</a> [ab1]", {400, 20}, Table(kTable));
  Build();
  EXPECT_EQ(t->mesh().vertexCount(), 8);
  ASSERT_EQ(t->hrefInfos().size(), 1u);
  EXPECT_TRUE(t->hrefInfos()[0].boxes.empty());
  // Ill-formed UTF-8 is read as U+FFFD, one per byte, and a pattern still finds its link.
  auto* bad = Make("\xff\xfe<a href=ok>k</a>", {400, 100});
  Build();
  ASSERT_EQ(bad->hrefInfos().size(), 1u);
  EXPECT_EQ(bad->hrefInfos()[0].newStartIndex, 8);
}

}  // namespace
