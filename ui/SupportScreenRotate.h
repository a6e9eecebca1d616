#pragma once
// SupportScreenRotate: applies the allowed screen orientations. A fixed orientation is set on
// the first frame; under auto-rotation the screen first snaps to an allowed kind (portrait or
// landscape, by how the device is held), scripts learn the kind through
// NotificationToLua.OnSupportScreenRotate (1 portrait, 0 landscape), and 0.5 s later the
// screen is handed to auto-rotation with the allowed orientations as its permissions.
// Main thread only.

#include "engine/Behaviour.h"
#include "engine/Screen.h"

namespace hostui {

enum class SupportScreenRotate_Orientations { AutoRotation = 0, LandscapeLeft = 1, LandscapeRight = 2, Portrait = 3, PortraitUpsideDown = 4 };

class SupportScreenRotate : public engine::Behaviour {
 public:
  static constexpr float kDelay = 0.5f;

  SupportScreenRotate_Orientations Orientation = SupportScreenRotate_Orientations::AutoRotation;
  bool Portrait = true;
  bool PortraitUpsideDown = true;
  bool LandscapeRight = false;
  bool LandscapeLeft = false;

  // 1 when the game runs upright, 0 sideways (the value scripts were told).
  int rotateType() const { return rotateType_; }
  bool initFinish() const { return _initFinish; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ReFixRotate();

  engine::ScreenOrientation _orientation = engine::ScreenOrientation::AutoRotation;
  bool _needReFixRotate = false;
  bool _initFinish = false;
  int rotateType_ = 0;
};

}  // namespace hostui
