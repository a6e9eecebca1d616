#pragma once
// Components that fit the layout to the phone's screen. ScreenScaleFactor scales its node (a
// background) from the scale it had at its first frame so that it still covers a screen wider
// than the design or narrower than the background; ScaleNode2Canva scales its node up on a
// screen taller than the design; both re-apply only when the screen size changed.
// CanvasScalerManager picks the canvas scaler's match (width or height) from the aspect ratio
// once. A zero screen side or size field, or a factor that is not finite, leaves the scale as
// it was that frame. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace hostui {

class ScreenScaleFactor : public engine::Behaviour {
 public:
  float DesignResolution_Width = 1136;
  float DesignResolution_Height = 640;
  float BgResolution_Width = 1136;
  float BgResolution_Height = 768;

  // The factor for a W × H screen: 0 when the recorded scale applies unchanged, NaN when it
  // cannot be computed.
  double Factor(double w, double h) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();

  float lastWidth_ = 0, lastHeight_ = 0;
  engine::Vector3 recordedScale_{1, 1, 1};
};

class ScaleNode2Canva : public engine::Behaviour {
 public:
  float DesignResolution_Width = 1280;
  float DesignResolution_Height = 720;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();

  float lastWidth_ = 0, lastHeight_ = 0;
};

class CanvasScalerManager : public engine::Behaviour {
 public:
  float width = 16;
  float height = 9;

 protected:
  void Start() override;
};

}  // namespace hostui
