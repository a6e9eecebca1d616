// Screen fitting, the camera image and the orientation rules.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RenderTexture.h"
#include "script_host/NotificationToLua.h"
#include "tests/widgets/WidgetsFixture.h"
#include "ui/CameraRawImage.h"
#include "ui/ScreenFitting.h"
#include "ui/SupportScreenRotate.h"

namespace {

using engine::Screen;
using engine::ScreenOrientation;

// Checks the components that adapt to the screen by changing the global Screen and Input state,
// creating nodes that carry them, and stepping frames. The components act during a frame, so each
// test sets resolution, orientation and fields before Step and reads scales, textures or
// orientation after it. Script callbacks are observed through a Lua global named told. TearDown
// clears the static rotation handler before the base fixture goes down, so that no script function
// stays in it for the next test.
class ScreenFittingTest : public WidgetsFixture {
 protected:
  void TearDown() override {
    hostcore::NotificationToLua::OnSupportScreenRotate = {};
    WidgetsFixture::TearDown();
  }
  float ScaleX(engine::Node* n) { return n->transform()->localScale().x; }
};

TEST_F(ScreenFittingTest, ScreenScaleFactorRatios) {
  struct Case {
    int w, h;
    double factor;  // 0: the recorded scale
  };
  // The wide screens use 640 * w / (1136 * h), about 1.2207 for 2340x1080. For 2048x1536 the value
  // is 1136 * h / (768 * w) = 1.109375. At 1136x768 the two ratios are about 0.833 and 1, and the
  // node keeps its recorded scale.
  const std::vector<Case> cases = {
      {2340, 1080, 640.0 * 2340 / (1136.0 * 1080)},
      {1920, 1080, 640.0 * 1920 / (1136.0 * 1080)},
      {2048, 1536, 1.109375},
      {1136, 768, 0},
  };
  for (const Case& c : cases) {
    Screen::SetResolution(c.w, c.h, true);
    engine::Node* bg = NodeNamed("bg");
    // A start of 2 on x and 1 on z shows that the factor multiplies the recorded scale and does
    // not replace it: 2340x1080 gives about 2.4413 on x and 1.2207 on z.
    bg->transform()->SetLocalScale({2, 2, 1});
    bg->AddComponent<hostui::ScreenScaleFactor>();
    Step();
    const double want = c.factor == 0 ? 2 : 2 * c.factor;
    EXPECT_NEAR(ScaleX(bg), want, 1e-5) << c.w << "x" << c.h;
    EXPECT_NEAR(bg->transform()->localScale().z, c.factor == 0 ? 1 : c.factor, 1e-5);
    // The node is destroyed and a frame run before the next case creates another "bg".
    engine::Object::Destroy(bg);
    Step();
  }
  // Pins the formulas in the table to plain numbers, so a slip in them does not pass unnoticed.
  EXPECT_NEAR(cases[0].factor, 1.2207, 1e-4);
  EXPECT_NEAR(cases[1].factor, 1.0016, 1e-4);
}

TEST_F(ScreenFittingTest, RotationAppliesFromTheRecordedScaleAndAZeroFieldLeavesIt) {
  Screen::SetResolution(2340, 1080, true);
  engine::Node* bg = NodeNamed("bg");
  auto* f = bg->AddComponent<hostui::ScreenScaleFactor>();
  Step();
  // About 1.2207. The rotated screen below gives about 3.2049; multiplying that onto this scale
  // instead of the recorded 1 would give about 3.9122.
  const double wide = 640.0 * 2340 / (1136.0 * 1080);
  EXPECT_NEAR(ScaleX(bg), wide, 1e-5);
  Screen::SetResolution(1080, 2340, true);
  Step();
  EXPECT_NEAR(ScaleX(bg), 1136.0 * 2340 / (768.0 * 1080), 1e-4);  // from 1, not from `wide`
  // With a zero height the new resolution must not reach the node, which would otherwise get
  // 1.109375 in the next frame.
  f->BgResolution_Height = 0;
  Screen::SetResolution(2048, 1536, true);
  Step();
  EXPECT_NEAR(ScaleX(bg), 1136.0 * 2340 / (768.0 * 1080), 1e-4);  // unchanged
  EXPECT_TRUE(std::isnan(f->Factor(0, 100)));
}

TEST_F(ScreenFittingTest, ScaleNode2CanvaAndCanvasScalerManager) {
  struct Case {
    int w, h;
    float scale;
    float match;
  };
  // 1.33333 is 16:9 divided by 4:3, the ratio by which 2048x1536 is narrower than the 16:9 shape.
  // Screens at 16:9 or wider keep scale 1 and get match 1.
  const std::vector<Case> cases = {
      {2048, 1536, 1.33333f, 0}, {1920, 1080, 1, 1}, {2340, 1080, 1, 1}};
  for (const Case& c : cases) {
    Screen::SetResolution(c.w, c.h, true);
    engine::Node* n = NodeNamed("fit");
    n->AddComponent<hostui::ScaleNode2Canva>();
    engine::Node* canvas = NodeNamed("canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<hostui::CanvasScalerManager>();
    Step();
    EXPECT_NEAR(ScaleX(n), c.scale, 1e-4) << c.w;
    EXPECT_EQ(scaler->matchWidthOrHeight(), c.match) << c.w;
    engine::Object::Destroy(n);
    engine::Object::Destroy(canvas);
    Step();
  }
}

TEST_F(ScreenFittingTest, CameraRawImageDrawsIntoItsTextureAndReleasesIt) {
  engine::Node* camNode = NodeNamed("cam");
  auto* cam = camNode->AddComponent<engine::Camera>();
  // Starts inactive so that activeSelf below proves the component switched the camera on.
  camNode->SetActive(false);
  engine::Node* picNode = NodeNamed("pic");
  auto* pic = picNode->AddComponent<engine::RawImage>();
  engine::Node* holder = NodeNamed("holder");
  auto* c = holder->AddComponent<hostui::CameraRawImage>();
  // Both references are filled in before the first Step, the frame in which the component connects
  // them.
  c->camera.Set(cam);
  c->rawImage.Set(pic);
  Step();
  EXPECT_TRUE(camNode->activeSelf());
  engine::RenderTexture* rt = cam->targetTexture();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(pic->texture(), rt);
  EXPECT_EQ(rt->width(), 1136);
  EXPECT_EQ(rt->height(), 640);
  EXPECT_EQ(rt->depth(), 16);
  EXPECT_EQ(rt->format(), engine::RenderTextureFormat::ARGB32);
  // The holder alone is destroyed; camera and picture live on, so both must have dropped the
  // texture it made for them.
  engine::Object::Destroy(holder);
  Step();
  EXPECT_EQ(cam->targetTexture(), nullptr);
  EXPECT_EQ(pic->texture(), nullptr);

  // With no camera assigned the component logs one message and the frame still completes.
  NodeNamed("lonely")->AddComponent<hostui::CameraRawImage>();
  Step();
  EXPECT_EQ(Logged("CameraRawImage: no camera"), 1);
}

TEST_F(ScreenFittingTest, AutoRotationSnapsToPortraitTellsScriptsAndOpensRotationLater) {
  // Begins in landscape, so the change to portrait can be seen.
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  engine::Input::SetDeviceOrientation(engine::DeviceOrientation::LandscapeLeft);
  Run("told = nil NotificationToLua.OnSupportScreenRotate = function(t) told = t end");
  // Turned on beforehand to show when the component writes the flags: still true during the wait,
  // false once rotation opens.
  Screen::SetAutorotateToLandscapeLeft(true);
  auto* r = NodeNamed("rot")->AddComponent<hostui::SupportScreenRotate>();
  Step();
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(Eval<int>("told"), 1);
  Step(20);  // 0.4 s
  EXPECT_FALSE(r->initFinish());
  EXPECT_TRUE(Screen::autorotateToLandscapeLeft());
  // The wait ends somewhere in these six frames, between 0.4 s and 0.52 s after the first one.
  Step(6);
  EXPECT_TRUE(r->initFinish());
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
  EXPECT_TRUE(Screen::autorotateToPortrait());
  EXPECT_TRUE(Screen::autorotateToPortraitUpsideDown());
  EXPECT_FALSE(Screen::autorotateToLandscapeLeft());
  EXPECT_FALSE(Screen::autorotateToLandscapeRight());
}

// Runs each row on a fresh component with one held device position. Under AutoRotation a permitted
// held position is followed, as with LandscapeRight in the third row. Where it is not permitted,
// as with Portrait held in the landscape-only fourth row, the screen goes to LandscapeLeft. A
// fixed orientation is applied whatever the four flags say.
TEST_F(ScreenFittingTest, OrientationRules) {
  using O = hostui::SupportScreenRotate_Orientations;
  using D = engine::DeviceOrientation;
  struct Case {
    O orientation;
    bool portrait, upside, left, right;
    D held;
    ScreenOrientation before, after;
    // What the script was last told: 1 for the portrait kinds, 0 for the landscape kinds.
    int told;
  };
  const std::vector<Case> cases = {
      {O::AutoRotation, true, true, false, false, D::PortraitUpsideDown, ScreenOrientation::AutoRotation,
       ScreenOrientation::PortraitUpsideDown, 1},
      {O::AutoRotation, true, false, false, false, D::Portrait, ScreenOrientation::PortraitUpsideDown,
       ScreenOrientation::PortraitUpsideDown, 1},  // already upright: kept
      {O::AutoRotation, false, false, true, true, D::LandscapeRight, ScreenOrientation::Portrait,
       ScreenOrientation::LandscapeRight, 0},
      {O::AutoRotation, false, false, true, false, D::Portrait, ScreenOrientation::Portrait,
       ScreenOrientation::LandscapeLeft, 0},
      {O::AutoRotation, true, false, true, false, D::Portrait, ScreenOrientation::LandscapeRight,
       ScreenOrientation::LandscapeRight, 0},  // both kinds: nothing done
      {O::PortraitUpsideDown, false, false, false, false, D::Unknown, ScreenOrientation::LandscapeLeft,
       ScreenOrientation::PortraitUpsideDown, 1},
      {O::LandscapeRight, true, true, false, false, D::Unknown, ScreenOrientation::Portrait,
       ScreenOrientation::LandscapeRight, 0},
  };
  // Set once and not per row, so a row that sends nothing reads the value left by the row before.
  // The row with both kinds expects 0 for that reason; moving it behind a portrait row would
  // change its expected value.
  Run("told = -1 NotificationToLua.OnSupportScreenRotate = function(t) told = t end");
  for (const Case& c : cases) {
    Screen::SetOrientation(c.before);
    engine::Input::SetDeviceOrientation(c.held);
    engine::Node* n = engine::Node::New("rot");
    // Kept inactive while the fields are filled, so the component first runs with the row's values
    // and not its defaults.
    n->SetActive(false);
    auto* r = n->AddComponent<hostui::SupportScreenRotate>();
    r->Orientation = c.orientation;
    r->Portrait = c.portrait;
    r->PortraitUpsideDown = c.upside;
    r->LandscapeLeft = c.left;
    r->LandscapeRight = c.right;
    n->SetActive(true);
    Step();
    EXPECT_EQ(Screen::orientation(), c.after) << int(c.orientation) << " " << c.portrait << c.left;
    EXPECT_EQ(Eval<int>("told"), c.told);
    engine::Object::Destroy(n);
    Step();
  }
  // One row permits a portrait and a landscape direction together under AutoRotation, hence a
  // single message over the whole table.
  EXPECT_EQ(Logged("允许横竖屏自动切换，乱七八糟，不做处理!!!"), 1);
}

}  // namespace
