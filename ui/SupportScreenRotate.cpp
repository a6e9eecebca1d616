/*
 * Turns the orientation settings into calls on the global screen in three stages. Awake converts
 * the setting once, Start picks or forces an orientation and reports its kind to scripts, and the
 * delayed ReFixRotate hands the screen to auto-rotation. _needReFixRotate, set only on the
 * auto-rotation path of Start, tells the last stage whether it has work.
 */
#include "ui/SupportScreenRotate.h"

#include "engine/Input.h"
#include "script_host/NotificationToLua.h"
#include "startup/Util.h"

namespace hostui {
namespace {

using engine::ScreenOrientation;
using Kind = SupportScreenRotate_Orientations;

// AutoRotation, and a value outside the enum, leave the switch and end as AutoRotation.
ScreenOrientation ToScreen(Kind k) {
  switch (k) {
    case Kind::LandscapeLeft: return ScreenOrientation::LandscapeLeft;
    case Kind::LandscapeRight: return ScreenOrientation::LandscapeRight;
    case Kind::Portrait: return ScreenOrientation::Portrait;
    case Kind::PortraitUpsideDown: return ScreenOrientation::PortraitUpsideDown;
    case Kind::AutoRotation: break;
  }
  return ScreenOrientation::AutoRotation;
}

bool IsPortrait(ScreenOrientation o) { return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown; }
bool IsLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

}  // namespace

// The later stages read only this copy, so a change to Orientation after Awake has no effect.
void SupportScreenRotate::Awake() { _orientation = ToScreen(Orientation); }

void SupportScreenRotate::Start() {
  using engine::Screen;
  if (_orientation != ScreenOrientation::AutoRotation) {
    if (Screen::orientation() != _orientation) Screen::SetOrientation(_orientation);
    rotateType_ = IsPortrait(_orientation) ? 1 : 0;
  } else {
    _needReFixRotate = true;
    const bool portrait = Portrait || PortraitUpsideDown, landscape = LandscapeLeft || LandscapeRight;
    const engine::DeviceOrientation held = engine::Input::deviceOrientation();
    // Only upright is allowed. A screen that is already upright, either way up, is left as it is.
    if (portrait && !landscape) {
      if (!IsPortrait(Screen::orientation()))
        Screen::SetOrientation(held == engine::DeviceOrientation::PortraitUpsideDown ? ScreenOrientation::PortraitUpsideDown
                                                                                     : ScreenOrientation::Portrait);
      rotateType_ = 1;
    } else if (landscape && !portrait) {
      if (!IsLandscape(Screen::orientation()))
        Screen::SetOrientation(held == engine::DeviceOrientation::LandscapeRight ? ScreenOrientation::LandscapeRight
                                                                                 : ScreenOrientation::LandscapeLeft);
      rotateType_ = 0;
    } else {
      // Reached when both kinds are allowed and also when neither is; the screen is not turned
      // here.
      hostcore::Util::Log("允许横竖屏自动切换，乱七八糟，不做处理!!!");
      rotateType_ = 0;
    }
  }
  hostcore::NotificationToLua::Raise(hostcore::NotificationToLua::OnSupportScreenRotate, rotateType_);
  // Scheduled for a fixed orientation too, where ReFixRotate returns at its first check.
  Invoke([this] { ReFixRotate(); }, kDelay);
}

void SupportScreenRotate::ReFixRotate() {
  if (!_needReFixRotate || _initFinish) return;
  _initFinish = true;
  using engine::Screen;
  // _orientation is AutoRotation here, since no other value gets past the check above.
  Screen::SetOrientation(_orientation);
  Screen::SetAutorotateToPortrait(Portrait);
  Screen::SetAutorotateToPortraitUpsideDown(PortraitUpsideDown);
  Screen::SetAutorotateToLandscapeLeft(LandscapeLeft);
  Screen::SetAutorotateToLandscapeRight(LandscapeRight);
}

}  // namespace hostui
