/*
 * Checks the factor a canvas scaler sets on its canvas for a 2340 by 1080 screen and a 1136 by 640
 * reference. Setter changes are read back at once, while a new screen size is read after a frame.
 * Where the screen or the reference gives no usable ratio, the factor in force has to stay.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"

namespace uitest {
namespace {

using engine::CanvasScaler;
using engine::Vector2;

class Scaler : public UiTest {
 protected:
  Scaler() {
    engine::Screen::SetResolution(2340, 1080, true);
    scaler = canvasNode->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1136, 640});
  }
  CanvasScaler* scaler;
};

TEST_F(Scaler, ScaleWithScreenSizeMatchesWidthHeightOrBetween) {
  // About 2.06 and 1.69. A match of 0.5 gives their geometric mean, about 1.86; Expand takes the
  // smaller ratio and Shrink the larger.
  const float w = 2340.0f / 1136, h = 1080.0f / 640;
  struct Row {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float factor;
  } rows[] = {
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, w},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(w * h)},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, h},
      {CanvasScaler::ScreenMatchMode::Expand, 0, h},
      {CanvasScaler::ScreenMatchMode::Shrink, 0, w},
  };
  for (const Row& r : rows) {
    scaler->SetScreenMatchMode(r.mode);
    scaler->SetMatchWidthOrHeight(r.match);
    EXPECT_NEAR(canvas->scaleFactor(), r.factor, 1e-4) << r.match;
    // The root rect is the screen divided by the factor, centred on it.
    const auto* rt = static_cast<engine::RectTransform*>(canvasNode->transform());
    // With the height ratio this is 2340 / 1.6875, about 1386.7 units, by exactly the reference
    // height of 640.
    EXPECT_NEAR(rt->rect().width, 2340 / r.factor, 1e-2);
    EXPECT_NEAR(rt->rect().height, 1080 / r.factor, 1e-2);
    EXPECT_EQ(Vector2(rt->position()), Vector2(1170, 540));
  }
}

TEST_F(Scaler, ReAppliesOnAScreenChange) {
  scaler->SetMatchWidthOrHeight(1);
  engine::Screen::SetResolution(1136, 640, true);
  Frame();
  EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-5);
}

TEST_F(Scaler, KeepsItsFactorWhereNoneCanBeComputed) {
  scaler->SetMatchWidthOrHeight(0.5f);
  const float kept = canvas->scaleFactor();
  const float inf = std::numeric_limits<float>::infinity();
  // The factor is passed in as the fallback, so these sizes are tried without touching the real
  // screen.
  for (Vector2 screen : {Vector2(0, 1080), Vector2(2340, 0), Vector2(0, 0), Vector2(inf, 1080)})
    EXPECT_EQ(scaler->FactorFor(screen, kept), kept) << screen.x << "x" << screen.y;
  scaler->SetReferenceResolution({0, 640});
  EXPECT_EQ(canvas->scaleFactor(), kept);
  scaler->SetReferenceResolution({1136, 640});
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  // Constant pixel size ignores the reference, so the factor moves on from the kept value.
  scaler->SetScaleFactor(2);
  EXPECT_EQ(canvas->scaleFactor(), 2);
}

}  // namespace
}  // namespace uitest
