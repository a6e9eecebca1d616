// The frame's drawing of real canvases into the screen buffer: sorting and sibling order
// agreeing with the raycast, mask clipping and the mask's alpha test, canvas groups, textures
// of zero size, and a text line against its golden picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ReadFile.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/Raster.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PostEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Image;
using engine::Node;
using engine::Rect;
using engine::Screen;
using engine::Vector2;

class FrameTest : public ::testing::Test {
 protected:
  explicit FrameTest(int w = 64, int h = 48) {
    Screen::SetResolution(w, h, true);
    system = Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  }

  engine::Canvas* NewCanvas(const std::string& name, int order = 0) {
    Node* n = Node::New(name);
    auto* c = n->AddComponent<engine::Canvas>();
    n->AddComponent<engine::GraphicRaycaster>();
    c->SetSortingOrder(order);
    return c;
  }

  // A graphic covering the pixel rect (x, y, w, h) of the screen (the parent starts at 0, 0).
  template <class T = Image>
  T* Place(Node* parent, const std::string& name, float x, float y, float w, float h, Color color = Color::white()) {
    Node* n = Node::New(name, parent);
    T* g = n->AddComponent<T>();
    g->rectTransform()->Set({0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
    g->SetColor(color);
    return g;
  }

  // One frame: the engine draws it at its render phase.
  void Draw() { eng.Step(1.0f / 60); }

  static Color32 At(int x, int y) { return Screen::GetPixel(x, y); }

  Node* TopHit(Vector2 p) {
    engine::PointerData data;
    data.position = p;
    std::vector<engine::RaycastResult> hits;
    system->RaycastAll(data, hits);
    return hits.empty() ? nullptr : hits.front().node.get();
  }

  engine::Engine eng;
  engine::EventSystem* system = nullptr;
};

// Whether a pixel's centre is in [x0, x1) × (y0, y1].
bool Covers(int x, int y, double x0, double y0, double x1, double y1) {
  const double cx = x + 0.5, cy = y + 0.5;
  return cx >= x0 && cx < x1 && cy > y0 && cy <= y1;
}

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kYellow{255, 255, 0, 255};

TEST_F(FrameTest, TheTopmostPixelIsTheGraphicTheRaycastHitsFirst) {
  engine::Canvas* low = NewCanvas("Low", 0);
  engine::Canvas* high = NewCanvas("High", 5);
  // Created after the other, but sorted above it.
  Place(high->node(), "HighRed", 10, 10, 20, 20, Color::red());
  Place(low->node(), "LowGreen", 15, 15, 30, 30, Color::green());
  // Siblings: the later one draws on top.
  Place(low->node(), "Blue", 0, 0, 30, 12, Color::blue());
  Place(low->node(), "Yellow", 5, 5, 10, 10, Color{1, 1, 0, 1});
  Draw();
  struct Probe {
    int x, y;
    Color32 colour;
    const char* node;
  };
  const Probe probes[] = {{20, 20, kRed, "HighRed"}, {40, 40, kGreen, "LowGreen"}, {25, 3, kBlue, "Blue"},
                          {7, 7, kYellow, "Yellow"}, {12, 11, kRed, "HighRed"}, {50, 5, kBlack, nullptr}};
  for (const Probe& p : probes) {
    EXPECT_EQ(At(p.x, p.y), p.colour) << p.x << "," << p.y;
    Node* hit = TopHit({p.x + 0.5f, p.y + 0.5f});
    EXPECT_EQ(hit ? hit->name() : "none", p.node ? p.node : "none") << p.x << "," << p.y;
  }
  // Raising the low canvas puts its graphics on top, for the eye and for the pointer alike.
  low->SetSortingOrder(9);
  Draw();
  EXPECT_EQ(At(20, 20), kGreen);
  EXPECT_EQ(TopHit({20.5f, 20.5f})->name(), "LowGreen");
}

TEST_F(FrameTest, AMaskClipsItsChildrenToItsRectAndToWhereItsGraphicHasAlpha) {
  engine::Canvas* c = NewCanvas("Canvas");
  const float mx0 = 10.3f, my0 = 8.5f, mx1 = 40.75f, my1 = 30.5f;
  Image* maskImage = Place(c->node(), "Mask", mx0, my0, mx1 - mx0, my1 - my0);
  auto* mask = maskImage->node()->AddComponent<engine::Mask>();
  mask->SetShowMaskGraphic(false);
  // The child reaches past every edge of the mask; an unmaskable one is not clipped.
  Image* inside = Place(maskImage->node(), "Child", -20, -20, 200, 200, Color::red());
  Draw();
  for (int y = 0; y < Screen::height(); ++y)
    for (int x = 0; x < Screen::width(); ++x)
      ASSERT_EQ(At(x, y), Covers(x, y, mx0, my0, mx1, my1) ? kRed : kBlack) << x << "," << y;
  inside->SetMaskable(false);
  Draw();
  EXPECT_EQ(At(2, 2), kRed);

  // The mask's picture is see-through on its left half: the children show on the right only.
  inside->SetMaskable(true);
  auto tex = std::make_shared<engine::Texture2D>(2, 1);
  tex->SetPixel(0, 0, Color32{255, 255, 255, 0});
  tex->SetPixel(1, 0, Color32{255, 255, 255, 255});
  tex->SetFilterMode(engine::FilterMode::Point);
  maskImage->SetSprite(std::make_shared<engine::Sprite>("half", "", tex, engine::Rect{0, 0, 2, 1}));
  maskImage->rectTransform()->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {32, 16});
  mask->SetShowMaskGraphic(true);
  Draw();
  for (int x = 0; x < 40; ++x) EXPECT_EQ(At(x, 8), x >= 16 && x < 32 ? kRed : kBlack) << x;
}

TEST_F(FrameTest, CanvasGroupsAndTintFadeWhatIsDrawn) {
  engine::Canvas* c = NewCanvas("Canvas");
  Image* im = Place(c->node(), "Panel", 0, 0, 64, 48, Color{1, 1, 1, 1});
  auto* group = c->node()->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0.5f);
  Draw();
  // White at alpha round(0.5 × 255) = 128 over black.
  EXPECT_EQ(At(30, 30), (Color32{128, 128, 128, 255}));
  im->CrossFadeAlpha(0, 0, true);
  Draw();
  EXPECT_EQ(At(30, 30), kBlack);
}

TEST_F(FrameTest, ATextureOfZeroSizeIsSkippedWithOneWarning) {
  halltest::LogCapture log;
  engine::Canvas* c = NewCanvas("Canvas");
  auto* raw = Place<engine::RawImage>(c->node(), "Empty", 0, 0, 64, 48);
  raw->SetTexture(std::make_shared<engine::Texture2D>(0, 0, engine::TextureFormat::RGBA32, "nothing"));
  Place(c->node(), "Dot", 4, 4, 2, 2, Color::green());
  Draw();
  Draw();
  EXPECT_EQ(At(30, 30), kBlack);
  EXPECT_EQ(At(5, 5), kGreen);
  EXPECT_EQ(log.Count("Texture 'nothing' has zero size; not drawn"), 1);
}

TEST_F(FrameTest, ACameraDrawsIntoItsRenderTextureWhichARawImageThenShows) {
  Node* camNode = Node::New("Eye");
  camNode->transform()->SetPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<engine::Camera>();
  cam->SetOrthographic(true);
  cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(Color{0, 0, 1, 1});
  auto target = engine::RenderTexture::New(32, 32);
  cam->SetTargetTexture(target);
  // A camera canvas as large as the texture, a red square over its middle half.
  engine::Canvas* seen = NewCanvas("Seen");
  seen->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  seen->SetWorldCamera(cam);
  seen->SetPlaneDistance(5);
  Image* square = Place(seen->node(), "Square", 8, 8, 16, 16, Color::red());
  square->rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {16, 16});
  // The screen shows the texture through a raw image at its own size.
  engine::Canvas* shown = NewCanvas("Shown");
  auto* raw = Place<engine::RawImage>(shown->node(), "View", 0, 0, 32, 32);
  raw->SetTexture(target);
  Draw();
  EXPECT_EQ(target->GetPixel(16, 16), kRed);
  EXPECT_EQ(target->GetPixel(2, 2), kBlue);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(target->GetPixel(x, 10), x >= 8 && x < 24 ? kRed : kBlue) << x;
  for (int x = 0; x < 32; ++x) EXPECT_EQ(At(x, 10), target->GetPixel(x, 10)) << x;
  EXPECT_EQ(At(40, 40), kBlack);  // no main camera: the screen starts black
}

TEST_F(FrameTest, CamerasClearTheirViewportsOverTheMainCamerasBackground) {
  auto camera = [](const char* name, float depth, Rect rect, Color bg) {
    Node* n = Node::New(name);
    auto* c = n->AddComponent<engine::Camera>();
    c->SetDepth(depth);
    c->SetRect(rect);
    c->SetClearFlags(engine::CameraClearFlags::SolidColor);
    c->SetBackgroundColor(bg);
    return c;
  };
  engine::Camera* main = camera("Main", 0, {0.25f, 0, 0.25f, 1}, Color{0, 1, 0, 0});
  main->node()->SetTag(engine::Camera::kMainTag);
  camera("Right", 1, {0.5f, 0, 0.5f, 1}, Color::red());
  Draw();
  EXPECT_EQ(At(5, 20), kGreen);  // outside every viewport: the main camera's colour, opaque
  EXPECT_EQ(At(20, 20), kGreen);
  EXPECT_EQ(At(40, 20), kRed);
}

// An idle screen is not cleared again each frame; anything that wrote it since is cleared away.
TEST_F(FrameTest, AnIdleScreenStaysClearedAndWhatWroteItSinceIsCleared) {
  Draw();
  const Color32 grey{9, 9, 9, 255};
  for (const auto& write : std::vector<void (*)()>{
           [] { Screen::SetPixel(3, 3, Color32{9, 9, 9, 255}); },
           [] { Screen::Fill(Color32{9, 9, 9, 255}); },
           [] { Screen::drawPixels()[3 * Screen::width() + 3] = Color32{9, 9, 9, 255}; },
       }) {
    Draw();
    write();
    ASSERT_EQ(At(3, 3), grey);
    Draw();
    EXPECT_EQ(At(3, 3), kBlack);
  }
  // A main camera's colour, and an overlay graphic that goes away, are cleared to as well.
  Node* camNode = Node::New("Main");
  auto* cam = camNode->AddComponent<engine::Camera>();
  camNode->SetTag(engine::Camera::kMainTag);
  cam->SetClearFlags(engine::CameraClearFlags::Depth);
  cam->SetBackgroundColor(Color::blue());
  engine::Canvas* c = NewCanvas("Canvas");
  Image* square = Place(c->node(), "Square", 2, 2, 4, 4, Color::red());
  Draw();
  EXPECT_EQ(At(3, 3), kRed);
  EXPECT_EQ(At(40, 40), kBlue);
  square->node()->SetActive(false);
  Draw();
  EXPECT_EQ(At(3, 3), kBlue);
}

// Keeps the camera's colours and leaves the alpha the output was cleared to.
class DropAlpha : public engine::PostEffect {
 public:
  void OnPostEffect(engine::RenderTexture& in, engine::RenderTexture& out) override {
    for (std::size_t i = 0; i < in.pixels().size(); ++i) {
      const Color32 c = in.pixels()[i];
      out.pixels()[i] = Color32{c.r, c.g, c.b, 0};
    }
  }
};

TEST_F(FrameTest, APostEffectsAlphaDoesNotReachTheOpaqueScreen) {
  Node* camNode = Node::New("Camera");
  auto* cam = camNode->AddComponent<engine::Camera>();
  cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(Color::blue());
  camNode->AddComponent<DropAlpha>();
  // Half-transparent red over it twice: a picture drawn at its size, and a plain colour.
  auto tex = std::make_shared<engine::Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, kRed);
  engine::Canvas* c = NewCanvas("Canvas");
  Place(c->node(), "Picture", 4, 4, 8, 8, Color{1, 1, 1, 0.5f})
      ->SetSprite(std::make_shared<engine::Sprite>("red", "", tex, Rect{0, 0, 8, 8}));
  Place(c->node(), "Plain", 20, 4, 8, 8, Color{1, 0, 0, 0.5f});
  Draw();
  const Color32 want = engine::render::Blend(Color32(Color{1, 0, 0, 0.5f}), kBlue);
  EXPECT_EQ(At(6, 6), want);
  EXPECT_EQ(At(22, 6), want);
  for (int y = 0; y < Screen::height(); ++y)
    for (int x = 0; x < Screen::width(); ++x) ASSERT_EQ(At(x, y).a, 255) << x << "," << y;
}

// A text line as the built-in face draws it, against the picture kept beside this test
// (HALL_UPDATE_GOLDEN=1 writes it anew). One step per channel is allowed.
class TextFrameTest : public FrameTest {
 protected:
  TextFrameTest() : FrameTest(120, 28) {}
};

TEST_F(TextFrameTest, ATextLineMatchesItsGoldenPicture) {
  engine::Canvas* c = NewCanvas("Canvas");
  Place(c->node(), "Back", 0, 0, 120, 28, Color{0.1f, 0.2f, 0.4f, 1});
  auto* text = Place<engine::Text>(c->node(), "Line", 2, 2, 116, 24, Color{1, 0.9f, 0.3f, 1});
  text->SetFontSize(18);
  text->SetText("Hall 8: Wég!");
  Draw();
  engine::Texture2D shot(Screen::width(), Screen::height());
  shot.ReadPixels(engine::Rect{0, 0, float(Screen::width()), float(Screen::height())}, 0, 0);
  const std::string golden = std::string(HALL_SOURCE_DIR) + "/tests/render/golden/text_line.png";
  if (const char* update = std::getenv("HALL_UPDATE_GOLDEN"); update && *update == '1') {
    const auto png = shot.EncodeToPNG();
    std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }
  const auto bytes = engine::ReadWholeFile(golden);
  ASSERT_TRUE(bytes) << golden;
  std::string error;
  auto want = engine::Texture2D::Decode("golden", golden, reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                         bytes->size(), error);
  ASSERT_TRUE(want) << error;
  ASSERT_EQ(want->width(), shot.width());
  ASSERT_EQ(want->height(), shot.height());
  int lit = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const Color32 a = shot.GetPixel32(x, y), b = want->GetPixel32(x, y);
      ASSERT_LE(std::abs(a.r - b.r), 1) << x << "," << y;
      ASSERT_LE(std::abs(a.g - b.g), 1) << x << "," << y;
      ASSERT_LE(std::abs(a.b - b.b), 1) << x << "," << y;
      lit += a.r > 128;
    }
  EXPECT_GT(lit, 60);  // the glyphs are there, not only the background
}

}  // namespace
