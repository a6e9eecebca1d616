// GaussBlur on a camera's image, the tilt parallax and the particle scaling.

#include <cmath>

#include "effects/GaussBlur.h"
#include "effects/GravityEffect.h"
#include "effects/UIParticleScale.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/ui/Blit.h"
#include "engine/ui/RenderTexture.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using engine::BlitLog;
using engine::Vector3;

class BlurTiltScaleTest : public EffectsFixture {};

// A camera drawing into a render texture without clearing it: its image is what the test put
// there (the screen is cleared by the renderer every frame).
engine::Camera* Camera(const std::shared_ptr<engine::RenderTexture>& target) {
  auto* cam = engine::Node::New("Cam")->AddComponent<engine::Camera>();
  cam->SetClearFlags(engine::CameraClearFlags::Nothing);
  cam->SetTargetTexture(target);
  return cam;
}

TEST_F(BlurTiltScaleTest, DefaultBlurWorksAtAQuarterWithSixMaterialPassesAndDrawsBackFullSize) {
  auto image = engine::RenderTexture::New(1280, 720);
  image->Fill({0, 0, 0, 255});
  // A bright column on black: the blur spreads it sideways.
  for (int y = 0; y < 720; ++y)
    for (int x = 640; x < 648; ++x) image->SetPixel(x, y, {255, 255, 255, 255});
  auto* blur = Camera(image)->node()->AddComponent<hostcore::GaussBlur>();
  blur->_Material = std::make_shared<engine::Material>(hostcore::BoxBlurShader::kName);
  Global("blur", blur);
  BlitLog::Clear();
  StepBy(0.02f);
  const auto& log = BlitLog::records();
  ASSERT_EQ(log.size(), 8u);  // down, six through the material, up
  EXPECT_EQ(log[0].targetWidth, 320);
  EXPECT_EQ(log[0].targetHeight, 180);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(log[i].shader, hostcore::BoxBlurShader::kName);
    EXPECT_EQ(log[i].pass, -1);
    EXPECT_EQ(log[i].floats.at("_BlurRadius"), 1.0f);
    EXPECT_EQ(log[i].targetWidth, 320);
  }
  EXPECT_EQ(log[7].targetWidth, 1280);
  EXPECT_EQ(log[7].targetHeight, 720);
  EXPECT_GT(image->GetPixel(630, 360).r, 0);  // spread out from the column
  EXPECT_LT(image->GetPixel(644, 360).r, 255);
  EXPECT_EQ(image->GetPixel(100, 360).r, 0);  // far from it, still black

  // Scripts set the strength; iteration 0 only goes down and up again.
  Run("blur.iteration = 0; blur.BlurRadius = 2; blur.downSample = 1");
  BlitLog::Clear();
  StepBy(0.02f);
  ASSERT_EQ(BlitLog::records().size(), 2u);
  EXPECT_EQ(BlitLog::records()[0].targetWidth, 640);
  EXPECT_EQ(Eval<float>("blur.BlurRadius"), 2.0f);
  // Held to 0..10 bits with sides of at least a pixel; a negative iteration is 0.
  Run("blur.downSample = 40; blur.iteration = -3");
  BlitLog::Clear();
  StepBy(0.02f);
  ASSERT_EQ(BlitLog::records().size(), 2u);
  EXPECT_EQ(BlitLog::records()[0].targetWidth, 1);
  EXPECT_EQ(BlitLog::records()[0].targetHeight, 1);
  EXPECT_EQ(engine::RenderTexture::poolFigures().inUse, 0u);
}

TEST_F(BlurTiltScaleTest, WithoutAMaterialTheImageGoesThroughUnchanged) {
  auto image = engine::RenderTexture::New(64, 32);
  image->Fill({10, 20, 30, 255});
  Camera(image)->node()->AddComponent<hostcore::GaussBlur>();
  StepBy(0.02f);
  EXPECT_EQ(image->GetPixel(5, 5), (engine::Color32{10, 20, 30, 255}));
}

TEST_F(BlurTiltScaleTest, TiltMovesTheNodeAgainstItsStartPosition) {
  struct Case {
    const char* name;
    Vector3 start;     // the reading at the first frame
    Vector3 tilt;      // then, held
    int frames;
    float x, y;        // expected offsets
    bool reverseX = false;
  } cases[] = {
      {"full x tilt is held at 0.3 g", {0, 0, -1}, {0.6f, 0, -1}, 40, 10, 0},
      {"inside the dead band", {0, 0, -1}, {0.005f, 0, -1}, 40, 0, 0},
      {"x smoothed from 0: a third at 0.1 g", {0.1f, 0, -1}, {0.1f, 0, -1}, 40, 10.0f / 3, 0},
      {"y clamped at 0.2 g from the start tilt", {0, -0.5f, -1}, {0, -0.8f, -1}, 40, 0, -4.0f / 3 * 6},
      {"reversed x", {0, 0, -1}, {-0.6f, 0, -1}, 40, 10, 0, true},
  };
  for (const Case& c : cases) {
    engine::Node* n = engine::Node::New(c.name);
    n->transform()->SetLocalPosition({100, 50, 7});
    auto* g = n->AddComponent<hostcore::GravityEffect>();
    g->rangeWidth = 10;
    g->rangeHeight = 6;
    g->isReverseX = c.reverseX;
    engine::Input::SetAcceleration(c.start);
    StepBy(0.02f);  // its first frame: the rest position
    engine::Input::SetAcceleration(c.tilt);
    StepBy(0.02f, c.frames);
    const Vector3 p = n->transform()->localPosition();
    // A dead band of 0.01 g leaves the smoothed value a little short of the reading.
    EXPECT_NEAR(p.x, 100 + c.x, 0.35f) << c.name;
    EXPECT_NEAR(p.y, 50 + c.y, 0.35f) << c.name;
    EXPECT_EQ(p.z, 7) << c.name;
    engine::Object::DestroyImmediate(n);
  }
  // Negative ranges become 0 at the start.
  engine::Node* n = engine::Node::New("Negative");
  auto* g = n->AddComponent<hostcore::GravityEffect>();
  g->rangeWidth = -5;
  StepBy(0.02f);
  EXPECT_EQ(g->rangeWidth, 0.0f);
}

TEST_F(BlurTiltScaleTest, ParticleScalingFollowsTheScreenAspect) {
  engine::Screen::SetResolution(1024, 768, true);
  engine::Node* root = engine::Node::New("Fx");
  engine::Node* a = engine::Node::New("A", root);
  a->transform()->SetLocalScale({2, 2, 2});
  a->AddComponent<engine::ParticleSystem>();
  engine::Node* b = engine::Node::New("B", root);
  b->AddComponent<engine::ParticleSystem>();
  b->SetActive(false);  // inactive ones count too
  auto* scale = root->AddComponent<hostcore::UIParticleScale>();
  ASSERT_EQ(scale->scaleDatas.size(), 2u);
  StepBy(0.02f);
  const float ratio = (1024.0f / 768) / (1136.0f / 640);
  EXPECT_NEAR(ratio, 0.7512f, 1e-4);
  EXPECT_NEAR(a->transform()->localScale().x, 2 * ratio, 1e-5);
  EXPECT_NEAR(b->transform()->localScale().y, ratio, 1e-5);
  // A wide screen leaves the start scale, in the frame that first sees it.
  engine::Screen::SetResolution(2160, 1080, true);
  StepBy(0.02f);
  EXPECT_EQ(a->transform()->localScale(), (Vector3{2, 2, 2}));
  // A destroyed system is skipped; a screen height of 0 skips the apply.
  engine::Object::DestroyImmediate(b);
  engine::Screen::SetResolution(1024, 768, true);
  StepBy(0.02f);
  EXPECT_NEAR(a->transform()->localScale().x, 2 * ratio, 1e-5);
  scale->LastScreenY = 0;
  a->transform()->SetLocalScale({5, 5, 5});
  scale->Apply();
  EXPECT_EQ(a->transform()->localScale().x, 5);
}

}  // namespace
