/*
 * Turns the stored settings into one scale factor and pushes it to the root canvas on the same
 * node. The setters store first and then call Apply, which asks FactorFor for the number; Update
 * calls Apply again once the screen differs from the size Apply last recorded.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::AddRequiredComponents(Node& node) {
  if (!node.GetComponent<Canvas>()) node.AddComponent<Canvas>();
}

void CanvasScaler::SetUiScaleMode(ScaleMode m) {
  mode_ = m;
  Apply();
}
void CanvasScaler::SetScaleFactor(float f) {
  scaleFactor_ = std::max(f, 0.01f);
  Apply();
}
void CanvasScaler::SetReferenceResolution(Vector2 r) {
  reference_ = r;
  Apply();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
  match_ = m;
  Apply();
}
void CanvasScaler::SetMatchWidthOrHeight(float v) {
  // std::clamp would let a NaN through, so a value that is not finite becomes 0, infinity
  // included.
  matchWidthOrHeight_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  Apply();
}
void CanvasScaler::SetReferencePixelsPerUnit(float v) {
  referencePixelsPerUnit_ = v;
  Apply();
}

float CanvasScaler::FactorFor(Vector2 screen, float current) const {
  float f = current;
  switch (mode_) {
    case ScaleMode::ConstantPixelSize:
      f = scaleFactor_;
      break;
    case ScaleMode::ConstantPhysicalSize:
      f = Screen::dpi() / physicalUnitDpi();
      break;
    case ScaleMode::ScaleWithScreenSize: {
      // Written as a negated test so that a NaN side fails it too.
      if (!(screen.x > 0 && screen.y > 0 && reference_.x > 0 && reference_.y > 0)) return current;
      const float rw = screen.x / reference_.x, rh = screen.y / reference_.y;
      switch (match_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Blending logarithms lets opposite ratios cancel: rw 2 and rh 0.5 at match 0.5 give 2^0
          // = 1, where a plain average gives 1.25.
          const float lw = std::log2(rw), lh = std::log2(rh);
          f = std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight_);
          break;
        }
        case ScreenMatchMode::Expand:
          f = std::min(rw, rh);
          break;
        case ScreenMatchMode::Shrink:
          f = std::max(rw, rh);
          break;
      }
      break;
    }
  }
  return std::isfinite(f) && f > 0 ? f : current;
}

void CanvasScaler::Apply() {
  if (!node() || !isActiveAndEnabled()) return;
  Canvas* canvas = node() ? node()->GetComponent<Canvas>() : nullptr;
  if (!canvas || !canvas->isRootCanvas()) return;
  // Recorded only past the checks above, so a scaler without a root canvas keeps its initial -1
  // and Update tries again.
  lastW_ = Screen::width();
  lastH_ = Screen::height();
  const Rect px = canvas->pixelRect();
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
  canvas->SetScaleFactor(FactorFor(px.size(), canvas->scaleFactor()));
}

void CanvasScaler::Update() {
  if (Screen::width() != lastW_ || Screen::height() != lastH_) Apply();
}

}  // namespace engine
