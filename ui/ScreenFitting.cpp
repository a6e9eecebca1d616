/*
 * Scales nodes from the ratio of the screen's shape to the design's. The two scaling components
 * remember the last screen size and recompute when it differs; the canvas scaler is set up in
 * Start alone. Inputs are checked before any division, and a result that is not finite is dropped
 * before it reaches a transform.
 */
#include "ui/ScreenFitting.h"

#include <cmath>
#include <limits>

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasScaler.h"

namespace hostui {
namespace {

bool Usable(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

double ScreenScaleFactor::Factor(double w, double h) const {
  const double dw = DesignResolution_Width, dh = DesignResolution_Height;
  const double bw = BgResolution_Width, bh = BgResolution_Height;
  if (!Usable(w) || !Usable(h) || !Usable(dw) || !Usable(dh) || !Usable(bw) || !Usable(bh))
    return std::numeric_limits<double>::quiet_NaN();
  const double a = w / h, d = dw / dh, g = bw / bh;
  // Equals a / d: a 2272 by 1136 screen against the default 1136 by 640 gives 2 / 1.775, about
  // 1.127.
  if (a > d) return (dh * w) / (dw * h);
  // 1024 by 768 against the defaults gives 640 / 768 times 1.775 / 1.333, about 1.109.
  if (a < g) return (dh / bh) * (dw * h) / (dh * w);
  return 0;
}

void ScreenScaleFactor::Start() {
  lastWidth_ = float(engine::Screen::width());
  lastHeight_ = float(engine::Screen::height());
  // Apply multiplies this recorded scale, not the current one, so repeated size changes do not
  // compound.
  recordedScale_ = node()->transform()->localScale();
  Apply();
}

void ScreenScaleFactor::Update() {
  const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
  if (w == lastWidth_ && h == lastHeight_) return;
  // Stored before Apply, so a size that yields no usable factor is not tried again until the
  // screen changes.
  lastWidth_ = w;
  lastHeight_ = h;
  Apply();
}

void ScreenScaleFactor::Apply() {
  const double f = Factor(lastWidth_, lastHeight_);
  if (!std::isfinite(f) || f < 0) return;
  // 0 is a marker, not a scale: it restores the recorded scale after an earlier size had enlarged
  // the node.
  const engine::Vector3 s = f == 0 ? recordedScale_ : recordedScale_ * static_cast<float>(f);
  if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) return;
  node()->transform()->SetLocalScale(s);
}

void ScaleNode2Canva::Start() {
  lastWidth_ = float(engine::Screen::width());
  lastHeight_ = float(engine::Screen::height());
  Apply();
}

void ScaleNode2Canva::Update() {
  const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
  if (w == lastWidth_ && h == lastHeight_) return;
  lastWidth_ = w;
  lastHeight_ = h;
  Apply();
}

void ScaleNode2Canva::Apply() {
  const double w = lastWidth_, h = lastHeight_;
  const double dw = DesignResolution_Width, dh = DesignResolution_Height;
  if (!Usable(w) || !Usable(h) || !Usable(dw) || !Usable(dh)) return;
  const double r = h / w, rd = dh / dw;
  // 1024 by 768 against 1280 by 720 gives 0.75 / 0.5625, about 1.333. The result replaces the
  // node's own scale on all three axes, with 1 for screens that are not taller.
  const float s = r > rd ? static_cast<float>(r / rd) : 1.0f;
  if (!std::isfinite(s)) return;
  node()->transform()->SetLocalScale({s, s, s});
}

void CanvasScalerManager::Start() {
  engine::CanvasScaler* scaler = node()->GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
  if (!Usable(w) || !Usable(h) || !Usable(width) || !Usable(height)) return;
  // 1920 by 1080 equals 16:9 and gives 1; 1024 by 768 is narrower and gives 0.
  scaler->SetMatchWidthOrHeight(w / h >= width / height ? 1.0f : 0.0f);
}

}  // namespace hostui
