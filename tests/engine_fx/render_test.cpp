// Render textures, the temporary pool, blits and the render phase's post-effect chain.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "engine/ui/Blit.h"
#include "engine/ui/Camera.h"
#include "engine/ui/PostEffect.h"
#include "engine/ui/RenderPhase.h"
#include "engine/ui/RenderTexture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

class RenderTest : public ::testing::Test {
 protected:
  // The hooks a test installs capture its local vectors by reference, so they have to be cleared
  // before another frame could call them. This runs while eng is still alive, as members are
  // destroyed after TearDown.
  void TearDown() override {
    RenderPhase::SetCameraDraw(nullptr);
    RenderPhase::SetScreenDraw(nullptr);
  }
  void Frame() { eng.Step(1.0f / 60); }
  Engine eng;
};

TEST_F(RenderTest, PixelsAreMadeOnFirstUseAndDroppedByANewSize) {
  RenderTexture rt(4, 2, 0);
  EXPECT_FALSE(rt.hasPixels());
  // Calling pixels() is what creates the storage, 4 x 2 = 8 entries, so the hasPixels check has to
  // come before it.
  EXPECT_EQ(rt.pixels().size(), 8u);
  EXPECT_EQ(rt.GetPixel(3, 1), (Color32{0, 0, 0, 0}));
  rt.SetPixel(3, 1, Color32{1, 2, 3, 4});
  // Index 7 is y * width + x = 1 * 4 + 3.
  EXPECT_EQ(rt.pixels()[7], (Color32{1, 2, 3, 4}));     // row 1 follows row 0
  EXPECT_EQ(rt.GetPixel(9, 9), (Color32{1, 2, 3, 4}));  // clamped to the edge
  rt.SetSize(4, 2);
  EXPECT_TRUE(rt.hasPixels());  // the same size keeps them
  rt.SetSize(2, 2);
  EXPECT_FALSE(rt.hasPixels());
  EXPECT_EQ(rt.pixels().size(), 4u);
}

TEST_F(RenderTest, TemporaryPoolReusesByDescriptionAndFreesIdleOnes) {
  auto a = RenderTexture::GetTemporary(8, 8, 0);
  auto b = RenderTexture::GetTemporary(8, 8, 0);
  EXPECT_NE(a, b);  // one in use is not handed out again
  a->SetFilterMode(FilterMode::Point);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);  // a second release is ignored
  RenderTexture stranger(8, 8, 0);
  RenderTexture::ReleaseTemporary(&stranger);  // not the pool's
  // The result is dropped without a release, so this depth-16 texture stays in use and is counted
  // at the end of the test.
  EXPECT_NE(RenderTexture::GetTemporary(8, 8, 16), a);  // another description
  auto again = RenderTexture::GetTemporary(8, 8, 0);
  EXPECT_EQ(again, a);
  // The Point filter set before the release must not leak to the next user: the pool hands the
  // texture out with Bilinear again.
  EXPECT_EQ(again->filterMode(), FilterMode::Bilinear);
  RenderTexture::ReleaseTemporary(again);
  RenderTexture::ReleaseTemporary(b);
  // Only the two depth-0 textures count here; the double release and the stranger added nothing.
  EXPECT_EQ(RenderTexture::poolFigures().released, 2u);
  // Idle textures age by frames, so the loop steps two frames past the idle limit to be clear of
  // the boundary.
  for (int i = 0; i < RenderTexture::kTemporaryIdleFrames + 2; ++i) Frame();
  EXPECT_EQ(RenderTexture::poolFigures().released, 0u);
  EXPECT_EQ(RenderTexture::poolFigures().inUse, 1u);  // the depth-16 one is still out
}

TEST_F(RenderTest, BlitCopiesBilinearlyAndLogsEachBlit) {
  // The largest red is 3 * 40 + 100 = 220, which still fits a byte.
  RenderTexture src(4, 2, 0);
  // Row 0: 0, 40, 80, 120 in red; row 1 the same plus 100.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) src.SetPixel(x, y, Color32(std::uint8_t(x * 40 + y * 100), 0, 0, 255));
  RenderTexture half(2, 1, 0);
  Blit(src, half);
  // Each target centre falls between two columns and between the rows.
  EXPECT_EQ(half.GetPixel(0, 0).r, 70);
  // Pixel 0 averages 0, 40, 100 and 140 to 70; pixel 1 averages 80, 120, 180 and 220 to 150.
  EXPECT_EQ(half.GetPixel(1, 0).r, 150);
  RenderTexture same(4, 2, 0);
  // At equal sizes the target centres fall on source centres, so bilinear filtering must give an
  // exact copy.
  Blit(src, same);
  EXPECT_EQ(same.pixels(), src.pixels());
  Blit(same, same);  // onto itself
  EXPECT_EQ(same.pixels(), src.pixels());

  // RGB24 stores no alpha, so the 0 written here is lost and the blit yields 255.
  Texture2D rgb(1, 1, TextureFormat::RGB24);
  rgb.SetPixel(0, 0, Color32{9, 8, 7, 0});
  RenderTexture one(2, 2, 0);
  Blit(rgb, one);
  EXPECT_EQ(one.GetPixel(1, 1), (Color32{9, 8, 7, 255}));

  // Four blits so far: to half, to same, same onto itself, and from rgb. The self-blit is recorded
  // like the others.
  ASSERT_EQ(BlitLog::records().size(), 4u);
  const BlitRecord& r = BlitLog::records()[0];
  EXPECT_EQ(r.sourceWidth, 4);
  EXPECT_EQ(r.targetWidth, 2);
  EXPECT_EQ(r.targetHeight, 1);
  EXPECT_EQ(r.shader, "");
  // Four records are already there, so this many more would overfill an unbounded log; the size
  // must stop at kCapacity.
  for (std::size_t i = 0; i < BlitLog::kCapacity; ++i) Blit(src, half);
  EXPECT_EQ(BlitLog::records().size(), BlitLog::kCapacity);
  EXPECT_EQ(BlitLog::records().front().targetWidth, 2);  // the 4x2 copies went first
}

// Pass 0 adds 10 to red, pass 1 doubles it: the order shows in the result.
CpuShader AddThenDouble() {
  return {2, [](const ImageView& in, ImageSpan out, const Material& m, int pass) {
            for (int y = 0; y < out.height; ++y)
              for (int x = 0; x < out.width; ++x) {
                // Integer scaling picks the nearest lower source pixel; since x is below
                // out.width, the result stays below in.width.
                Color32 c = in.At(x * in.width / out.width, y * in.height / out.height);
                // _Extra is read in pass 0 only. The sum is narrowed to a byte, so values above
                // 255 wrap.
                c.r = std::uint8_t(pass == 0 ? c.r + 10 + int(m.GetFloat("_Extra")) : c.r * 2);
                out.pixels[y * out.width + x] = c;
              }
          }};
}

TEST_F(RenderTest, MaterialBlitRunsTheRegisteredShaderPassByPass) {
  CpuShaders::Register("Test/AddThenDouble", AddThenDouble());
  RenderTexture src(2, 2, 0);
  src.Fill(Color32{5, 0, 0, 255});
  RenderTexture dst(2, 2, 0);
  Material mat("Test/AddThenDouble");
  mat.SetFloat("_Extra", 1);
  struct Case {
    int pass;
    // From red 5 with _Extra 1, pass 0 gives 5 + 10 + 1 = 16 and pass 1 gives 10. Pass -1 runs
    // both in order, 16 * 2 = 32; the reverse order would give 21.
    int red;
  } cases[] = {{-1, 32}, {0, 16}, {1, 10}};
  for (const Case& c : cases) {
    Blit(src, dst, mat, c.pass);
    EXPECT_EQ(dst.GetPixel(1, 1).r, c.red) << "pass " << c.pass;
  }
  halltest::LogCapture logs;
  // A known fill makes an untouched target visible: pass 2 is past the shader's passes 0 and 1.
  dst.Fill(Color32{1, 1, 1, 1});
  Blit(src, dst, mat, 2);
  EXPECT_EQ(dst.GetPixel(0, 0).r, 1);  // nothing drawn
  EXPECT_TRUE(logs.Contains("out of range"));
  Material plain("Unknown/Shader");
  Blit(src, dst, plain, 0);
  EXPECT_EQ(dst.GetPixel(0, 0).r, 5);  // no shader: a copy

  const auto& log = BlitLog::records();
  // Three cases, the refused pass and the plain copy make five, so a blit that draws nothing is
  // still recorded.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].shader, "Test/AddThenDouble");
  EXPECT_EQ(log[0].pass, -1);
  EXPECT_EQ(log[0].floats.at("_Extra"), 1.0f);
  EXPECT_EQ(log[4].shader, "Unknown/Shader");
  CpuShaders::Unregister("Test/AddThenDouble");
}

// Adds `add` to every channel's red and records the order it ran in.
class Tint : public PostEffect {
 public:
  void OnPostEffect(RenderTexture& in, RenderTexture& out) override {
    // Recorded before the throw, so a failing effect still shows that it was called.
    order->push_back(add);
    if (fail) throw std::runtime_error("broken");
    for (std::size_t i = 0; i < in.pixels().size(); ++i) {
      Color32 c = in.pixels()[i];
      c.r = std::uint8_t(c.r + add);
      out.pixels()[i] = c;
    }
  }
  int add = 0;
  bool fail = false;
  // Must be set before the first frame, since OnPostEffect uses it without a check. The vector
  // belongs to the test.
  std::vector<int>* order = nullptr;
};

// An empty behaviour, needed only as something to start a routine on.
class Screenshot : public Behaviour {};

Routine ReadAtEndOfFrame(Color32* seen) {
  co_await EndOfFrame{};
  *seen = Screen::GetPixel(10, 10);
}

TEST_F(RenderTest, TwoHookChainIsWrittenBackToTheScreenBeforeEndOfFrame) {
  Screen::SetResolution(64, 32, true);
  Screen::Fill(Color32{100, 0, 0, 255});
  Node* camNode = Node::New("Camera");
  auto* cam = camNode->AddComponent<Camera>();
  // On a 64 pixel wide screen this covers columns 32 to 63, so x = 40 lies inside and x = 10
  // outside.
  cam->SetRect({0.5f, 0, 0.5f, 1});  // the right half only
  std::vector<int> order;
  auto* first = camNode->AddComponent<Tint>();
  first->add = 1;
  first->order = &order;
  auto* second = camNode->AddComponent<Tint>();
  second->add = 20;
  second->order = &order;
  std::vector<std::string> draws;
  RenderPhase::SetCameraDraw([&](Camera& c) { draws.push_back(c.node()->name()); });
  RenderPhase::SetScreenDraw([&] { draws.push_back("screen"); });
  Color32 seen;
  Node::New("Probe")->AddComponent<Screenshot>()->StartRoutine(ReadAtEndOfFrame(&seen));
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 20}));
  EXPECT_EQ(draws, (std::vector<std::string>{"Camera", "screen"}));
  // 100 + 1 + 20: both effects ran and the result reached the screen.
  EXPECT_EQ(Screen::GetPixel(40, 5).r, 121);
  EXPECT_EQ(Screen::GetPixel(10, 10).r, 100);  // outside the camera's rect
  // The pointer is a parameter, not a capture: a coroutine keeps its parameters in its own frame,
  // while captures would die with this temporary lambda.
  Node::New("Probe2")->AddComponent<Screenshot>()->StartRoutine([](Color32* s) -> Routine {
    co_await EndOfFrame{};
    *s = Screen::GetPixel(40, 5);
  }(&seen));
  Frame();
  // The screen keeps its content between frames, so the chain adds 21 to 121. A routine resumed
  // before the write-back would have seen 121.
  EXPECT_EQ(seen.r, 142);  // the screenshot saw this frame's chain

  // A throwing effect is logged and passed over; a disabled one is skipped.
  halltest::LogCapture logs;
  first->fail = true;
  second->SetEnabled(false);
  order.clear();
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_EQ(Screen::GetPixel(40, 5).r, 142);
  EXPECT_TRUE(logs.Contains("Exception in a post-effect on 'Camera': broken"));
  // The chain's temporary images go back to the pool even when an effect throws.
  EXPECT_EQ(RenderTexture::poolFigures().inUse, 0u);
}

TEST_F(RenderTest, CameraWithoutEffectsTakesNoImageAndTargetTexturesGetTheirChain) {
  Node* plainNode = Node::New("Plain");
  plainNode->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::Nothing);
  Frame();
  // Neither in use nor released means that no temporary was ever taken for this camera.
  EXPECT_EQ(RenderTexture::poolFigures().inUse + RenderTexture::poolFigures().released, 0u);

  auto target = RenderTexture::New(4, 4, 24);
  target->Fill(Color32{3, 0, 0, 255});
  Node* camNode = Node::New("Offscreen");
  auto* cam = camNode->AddComponent<Camera>();
  cam->SetTargetTexture(target);
  cam->SetClearFlags(CameraClearFlags::Nothing);  // the texture keeps what it holds
  std::vector<int> order;
  auto* fx = camNode->AddComponent<Tint>();
  fx->add = 4;
  fx->order = &order;
  Screen::Fill(Color32{0, 0, 0, 255});
  Frame();
  // 3 + 4: the chain ran on the texture's own content and was written back there, leaving the
  // screen at 0.
  EXPECT_EQ(target->GetPixel(3, 3).r, 7);
  EXPECT_EQ(Screen::GetPixel(0, 0).r, 0);
}

}  // namespace
