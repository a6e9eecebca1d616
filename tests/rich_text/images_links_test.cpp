// Inline images from an in-memory bundle and link clicks through the event system: loading,
// sizes and attributes, the image nodes, automatic sizing, hit tests, drags and lifetimes.

#include <functional>

#include "engine/Texture2D.h"
#include "engine/ui/EventDelivery.h"
#include "engine/ui/Image.h"
#include "startup/ResourceManager.h"
#include "tests/rich_text/RichTextFixture.h"
#include "tests/support/Assets.h"
#include "tests/support/LogCapture.h"

namespace {

using hostui::RichText;
using hostui::RichTextAssetIdentify;

// Each test starts with a "lobby" bundle holding one 64 by 32 texture, so a plain image tag
// measures 64 by 32 and size=0.5 makes it 32 by 16. The bundle lists are static, so the destructor
// unloads them again.
class RichTextImages : public richtest::RichTextTest {
 protected:
  RichTextImages() {
    const std::vector<uint8_t> png = engine::Texture2D(64, 32).EncodeToPNG();
    hostcore::ResourceManager::AddBundle("lobby", halltest::MemoryBundle({{"assets/lobby/icons/coin.png", png}}),
                                         false);
  }
  ~RichTextImages() override { hostcore::ResourceManager::UnloadHallAssetBundles(); }

  // The images the layout placed, in order.
  static std::vector<const hostui::AssetData*> Images(const RichText& t) {
    // The pointers lead into the text's own line records. A new layout replaces those, so the list
    // must be fetched again after SetText or after a frame that lays out.
    std::vector<const hostui::AssetData*> out;
    for (const auto& line : t.lines())
      for (const auto& a : line->assetDatas) out.push_back(&a);
    return out;
  }
  // Image nodes under `n` (any depth) carrying the marker.
  static int MarkedNodes(engine::Node* n) {
    // The argument includes inactive nodes, so hidden images are counted too.
    return int(n->GetComponentsInChildren<RichTextAssetIdentify>(true).size());
  }
  // The centre of a link piece, on screen.
  engine::Vector2 LinkPoint(const RichText& t, std::size_t line, std::size_t piece) const {
    // The rectangle is in the text's local space, and ScreenOf turns its centre into a screen
    // point. A missing line or piece makes at() throw, so the test fails instead of tapping
    // somewhere else.
    const hostui::LinkRect r = t.lines().at(line)->linkDatas.at(piece).rect;
    return ScreenOf(t, {(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2});
  }
  void Listen() {
    rich->onLinkClick = [this](const std::string& arg) { clicks.push_back(arg); };
  }

  std::vector<std::string> clicks;
};

TEST_F(RichTextImages, OneLoadDrawnTwiceWithItsOwnSizeEach) {
  rich->SetText("<res=lobby:icons/coin>x<res=lobby:icons/coin size=0.5><res=lobby:icons/coin>");
  // Records are kept by the tag's whole value, attributes included. The first and third tags share
  // one and the second has its own, so three images need two records.
  EXPECT_EQ(rich->assetDataDict().size(), 2u);
  auto images = Images(*rich);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0]->obj, images[1]->obj);  // one sprite for the texture
  EXPECT_EQ(images[0]->obj, images[2]->obj);
  EXPECT_EQ(images[0]->aType, 10200);
  EXPECT_EQ(images[0]->width, 64);
  EXPECT_EQ(images[1]->width, 32);
  EXPECT_EQ(images[1]->height, 16);
  EXPECT_EQ(rich->assetDataDict().at("lobby:icons/coin size=0.5").width, 64);  // the record keeps its size
  // Centres: x from the pen, y standing on the line's bottom (60).
  EXPECT_EQ(images[0]->x, -200 + 32);
  EXPECT_EQ(images[0]->y, 60 + 16);
  // The 400 wide box is centred on its pivot, so the pen starts at -200. It passes the first image
  // (64), a gap (8), the letter (6) and another gap (8) to reach -114; half of the 32 wide image
  // puts its centre at -98.
  EXPECT_EQ(images[1]->x, -200 + 64 + 8 + 6 + 8 + 16);
  EXPECT_EQ(images[1]->y, 60 + 8);

  Frame();  // the first frame lays out again, so the records are read anew below
  EXPECT_EQ(MarkedNodes(rich->node()), 0);  // the nodes follow the frame after the mesh build
  Frame();
  images = Images(*rich);
  const auto nodes = rich->assetNodes();
  ASSERT_EQ(nodes.size(), 3u);
  auto* rt = nodes[1]->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rt->pivot(), (engine::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(rt->anchorMin(), (engine::Vector2{0, 1}));
  EXPECT_EQ(rt->anchorMax(), (engine::Vector2{0, 1}));
  EXPECT_EQ(rt->rect().size(), (engine::Vector2{32, 16}));
  // The anchors sit at the parent's top left corner, but localPosition is measured from the
  // parent's pivot, the origin the layout uses too. The two therefore agree without a correction.
  EXPECT_EQ(rt->localPosition(), (engine::Vector3{images[1]->x, images[1]->y, 0}));
  EXPECT_EQ(nodes[1]->GetComponent<engine::Image>()->sharedSprite(), images[1]->obj);
  // A new parse of the same text keeps the sprite.
  const auto sprite = images[0]->obj;
  rich->SetText(rich->text());
  EXPECT_EQ(Images(*rich)[0]->obj, sprite);
}

TEST_F(RichTextImages, AReferenceChildSetsTheHeight) {
  engine::Node* ref = engine::Node::New(RichText::kRefHeightGoName, rich->node());
  ref->AddComponent<engine::RectTransform>()->SetSizeDelta({5, 40});
  rich->SetText("<res=lobby:icons/coin><res=lobby:icons/coin size=0.5>");
  const auto images = Images(*rich);
  ASSERT_EQ(images.size(), 2u);
  // The reference child's height replaces the texture's, and the width follows in proportion: 64 *
  // 40 / 32 = 80. The size attribute is applied after that, which gives the second image 40 by 20.
  EXPECT_EQ(images[0]->width, 80);
  EXPECT_EQ(images[0]->height, 40);
  EXPECT_EQ(images[1]->width, 40);
  EXPECT_EQ(images[1]->height, 20);
}

TEST_F(RichTextImages, OffsetsMoveTheNodeOnly) {
  rich->SetText("<res=lobby:icons/coin x=3 y=-2>a");
  ASSERT_EQ(Images(*rich).size(), 1u);
  // The pen is at -200 + 64 + 8 = -128 and the letter's quad begins 1 further right. The image's
  // x=3 is absent from the sum, so offsets do not push the text that follows.
  EXPECT_EQ(Left(*Glyphs(*rich)[0]), -200 + 64 + 8 + 1);
  Frame();
  Frame();
  const auto images = Images(*rich);
  ASSERT_EQ(rich->assetNodes().size(), 1u);
  EXPECT_EQ(rich->assetNodes()[0]->transform()->localPosition(),
            (engine::Vector3{images[0]->x + 3, images[0]->y - 2, 0}));
}

TEST_F(RichTextImages, AnImageThatDoesNotLoadShowsItsTag) {
  halltest::LogCapture log;
  const std::string tag = "<res=nobundle:icons/coin>";
  rich->SetText(tag + tag);
  rich->SetText(tag);
  // Two texts were set and two lines logged, although the first text holds the tag twice: a
  // repeated tag is tried once per parse.
  EXPECT_EQ(log.Count("===============RichText.LoadAsset asset not exit!!! 资源不存在！！！：icons/coin"), 2);
  // A tag that cannot be loaded is laid out as ordinary text, one glyph for each of its
  // characters.
  EXPECT_EQ(Glyphs(*rich).size(), tag.size());
  EXPECT_TRUE(Images(*rich).empty());
  // No ":" names no bundle: nothing is asked for, nothing logged.
  log.Clear();
  rich->SetText("<res=coin>");
  EXPECT_EQ(log.size(), 0u);
  EXPECT_EQ(Glyphs(*rich).size(), 10u);
  // A missing asset in a loaded bundle.
  rich->SetText("<res=lobby:nothing>");
  EXPECT_EQ(log.Count("资源不存在！！！：nothing"), 1);
}

TEST_F(RichTextImages, AttributesReadAsPlainDecimals) {
  struct Case {
    const char* attrs;
    // The plain width is 64, so 64 in a row means that its size was ignored.
    float width, offsetX, offsetY;
  };
  // A number is an optional sign, digits and at most one dot; exponents, hex, commas and words are
  // ignored, as is a negative size. Repeated sizes multiply: 64 * 0.5 * 0.5 = 16. An unknown name
  // with a value is passed over, but a piece without "=" ends the reading: " size=2 foo size=3"
  // keeps the 2 and never reaches the 3. A double space makes such a piece, an empty one.
  const Case cases[] = {
      {" size=abc", 64, 0, 0},       {" =3", 64, 0, 0},           {" x=", 64, 0, 0},
      {" size=NaN", 64, 0, 0},       {" size=Infinity", 64, 0, 0}, {" size=inf", 64, 0, 0},
      {" size=0x10", 64, 0, 0},      {" size=1,5", 64, 0, 0},     {" size=1e1", 64, 0, 0},
      {" size=-1", 64, 0, 0},        {" size=.5", 32, 0, 0},      {" size=2.", 128, 0, 0},
      {" size=+0.25", 16, 0, 0},     {" size=0.5 size=0.5", 16, 0, 0},
      {" x=-4 y=+2.5", 64, -4, 2.5f}, {" foo size=2", 64, 0, 0},   {" size=2 foo size=3", 128, 0, 0},
      {"  size=2", 64, 0, 0},        {" colour=2 size=2", 128, 0, 0},
  };
  for (const Case& c : cases) {
    rich->SetText(std::string("<res=lobby:icons/coin") + c.attrs + ">");
    const auto images = Images(*rich);
    ASSERT_EQ(images.size(), 1u) << c.attrs;
    EXPECT_EQ(images[0]->width, c.width) << c.attrs;
    EXPECT_EQ(images[0]->offsetX, c.offsetX) << c.attrs;
    EXPECT_EQ(images[0]->offsetY, c.offsetY) << c.attrs;
  }
  // Too many digits for a float is not a finite size.
  rich->SetText("<res=lobby:icons/coin size=1" + std::string(60, '0') + ">");
  ASSERT_EQ(Images(*rich).size(), 1u);
  EXPECT_EQ(Images(*rich)[0]->width, 64);
}

TEST_F(RichTextImages, TwoLinksOnALineAndAMiss) {
  Listen();
  rich->SetText("<url=one>ab</url> <url=two>cd</url>");
  Frame();
  ASSERT_EQ(rich->lines()[0]->linkDatas.size(), 2u);
  Tap(LinkPoint(*rich, 0, 1));
  EXPECT_EQ(clicks, (std::vector<std::string>{"two"}));
  // This point lies inside the 400 by 200 box but on no link, so the tap reaches the text and
  // still reports nothing.
  Tap(ScreenOf(*rich, {150, -50}));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(RichTextImages, AWrappedLinkIsHitOnBothLines) {
  Listen();
  rich->SetIsCustomWidthToNewLine(true);
  // Letters are 6 wide with gaps of 8: two take 20, three would take 34 and pass the limit of 30.
  // The line breaks after "ab", and the link gets one rectangle on each line.
  rich->SetCustomWidthToNewLine(30);
  rich->SetText("<url=w>abcd</url>");
  Frame();
  ASSERT_EQ(rich->lines().size(), 2u);
  Tap(LinkPoint(*rich, 1, 0));
  Tap(LinkPoint(*rich, 0, 0));
  EXPECT_EQ(clicks, (std::vector<std::string>{"w", "w"}));
}

TEST_F(RichTextImages, AClickThatEndsADragCallsNothing) {
  Listen();
  rich->SetText("<url=go>abcd</url>");
  Frame();
  engine::PointerData data;
  data.position = LinkPoint(*rich, 0, 0);
  // The events are delivered by hand to fix their order. BeginDrag sets the drag state and EndDrag
  // clears it, so the same click is swallowed between them and counted after.
  engine::EventDelivery::Execute(rich->node(), engine::EventKind::BeginDrag, data);
  EXPECT_TRUE(rich->isDrag());
  engine::EventDelivery::Execute(rich->node(), engine::EventKind::PointerClick, data);
  EXPECT_TRUE(clicks.empty());
  engine::EventDelivery::Execute(rich->node(), engine::EventKind::EndDrag, data);
  engine::EventDelivery::Execute(rich->node(), engine::EventKind::PointerClick, data);
  EXPECT_EQ(clicks.size(), 1u);
  // No event data, no camera tagged "UICamera": nothing.
  rich->OnPointerClick(nullptr);
  // The click finds its camera by tag to turn the screen point into a local one. Without that
  // camera it gives up, and the count stays at 1.
  camera->node()->SetTag("Untagged");
  engine::EventDelivery::Execute(rich->node(), engine::EventKind::PointerClick, data);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(RichTextImages, AutomaticSizeGrowsOneFrameAfterTheMeshAndThenSettles) {
  rich->rectTransform()->SetSizeDelta({10, 10});
  rich->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  rich->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  rich->SetIsAutoAdaptiveWidthHeight(true);
  rich->SetText("abcdef");
  Frame();
  EXPECT_EQ(rich->rectTransform()->rect().size(), (engine::Vector2{10, 10}));
  Frame();
  // Six letters of 6 and five gaps of 8 make 76; one line is 40 high.
  EXPECT_EQ(rich->rectTransform()->rect().size(), (engine::Vector2{6 * 6 + 5 * 8, 40}));
  int rebuilds = 0;
  // Setting a size the rectangle already has must not mark the mesh dirty again, or the text would
  // rebuild frame after frame without end.
  const auto id = rich->AddDirtyVerticesCallback([&] { ++rebuilds; });
  Frame();
  Frame();
  rich->RemoveDirtyCallback(id);
  EXPECT_EQ(rebuilds, 0);
  // Wrap and Overflow: only the height follows.
  rich->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  rich->SetText("abc<r>g");
  Frame();
  Frame();
  // The "<r>" breaks the line, so two lines of 40 give 80. The width keeps its earlier 76,
  // although "abc" needs only 34.
  EXPECT_EQ(rich->rectTransform()->rect().size(), (engine::Vector2{76, 80}));
}

TEST_F(RichTextImages, ClearingRemovesOnlyItsOwnNodesHiddenOrNot) {
  rich->SetText("<res=lobby:icons/coin>");
  // The nested text sits below rich's node, so its image nodes are found by a search from there
  // too. Clearing by marker alone would remove them as well.
  RichText* nested = NewRichText("Nested", rich->node(), {100, 50});
  nested->SetText("<res=lobby:icons/coin>");
  Frame();
  Frame();
  ASSERT_EQ(rich->assetNodes().size(), 1u);
  ASSERT_EQ(nested->assetNodes().size(), 1u);
  engine::Handle<engine::Node> hidden(rich->assetNodes()[0]);
  engine::Handle<engine::Node> nestedImage(nested->assetNodes()[0]);
  // A hidden node is missed by a search that looks at active nodes only; it has to go with the
  // next parse all the same.
  hidden->SetActive(false);
  rich->SetText("<res=lobby:icons/coin>");
  Frame();
  Frame();
  EXPECT_FALSE(hidden);
  EXPECT_TRUE(nestedImage);
  EXPECT_EQ(MarkedNodes(rich->node()), 2);  // its new node and the nested one's

  Listen();
  engine::Handle<engine::Node> current(rich->assetNodes()[0]);
  // This destroys the text component, not the node it sits on. Its image must go with it, while
  // the nested text below the same node keeps its own.
  engine::Object::DestroyImmediate(rich);
  Frame();
  EXPECT_FALSE(current);
  EXPECT_TRUE(nestedImage);
}

}  // namespace
