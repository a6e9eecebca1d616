/*
 * Fits this node's width to the screen: Start and later size changes both lead to Adapt, which
 * narrows the rectangle on wide screens and raises a notification with the amount.
 */
#include "platform/android/AdaptScreenListener.h"

#include <mutex>

#include "engine/Reflection.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "script_host/NotificationToLua.h"

namespace hostcore {

AdaptScreenListener::AdaptScreenListener() {
  static std::once_flag declared;
  std::call_once(declared, [] {
    engine::Reflection::Declare<AdaptScreenListener>("AdaptScreenListener")
        .Field("DESIGN_WIDTH", &AdaptScreenListener::DESIGN_WIDTH)
        .Field("DESIGN_HEIGHT", &AdaptScreenListener::DESIGN_HEIGHT);
  });
}

void AdaptScreenListener::Start() {
  // Set before Adapt runs, which compares the screen's aspect against it.
  _limitScsle = SPECIAL_WIDHT / SPRECAL_HEIGHT;
  _screenWidth = float(engine::Screen::width());
  _screenHeight = float(engine::Screen::height());
  Adapt();
}

void AdaptScreenListener::Update() {
  const float w = float(engine::Screen::width());
  const float h = float(engine::Screen::height());
  if (w == _screenWidth && h == _screenHeight) return;
  _screenWidth = w;
  _screenHeight = h;
  Adapt();
}

void AdaptScreenListener::Adapt() {
  // A zero-sized screen (minimised, not laid out yet) has no aspect to adapt to.
  if (_screenWidth <= 0 || _screenHeight <= 0) return;
  const float aspect = _screenWidth / _screenHeight;
  // Compares widths at the design height; with a positive height this is simply aspect > limit.
  const bool wide = DESIGN_HEIGHT * aspect - _limitScsle * DESIGN_HEIGHT > 0;
  const float delta = wide ? DESIGN_HEIGHT * DELTA_PIXEL / SPRECAL_HEIGHT * 2 : 0.0f;
  // When the screen is not wide, delta is 0 and resets an earlier narrowing. The notification
  // below goes out even if the node has no RectTransform.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(node()->transform()))
    rect->SetSizeDelta({-delta, rect->sizeDelta().y});
  NotificationToLua::Raise(NotificationToLua::OnAdaptScreenListener, delta);
}

}  // namespace hostcore
