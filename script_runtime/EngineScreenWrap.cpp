// Engine.Screen: the screen's size, orientation and auto-rotation permissions.

#include "engine/Screen.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

// Publishes the engine's Screen to scripts as a set of class-level values. Nothing is stored here:
// each read or write goes to a static function of Screen. Size and dpi can be read but not
// assigned, while the full-screen, orientation, sleep and autorotate entries have setters too.
void RegisterEngineScreen(Binder& b) {
  using engine::Screen;
  // No base class is named and no constructor is bound, so scripts use the values on Screen
  // itself, without an instance.
  b.BeginClass<Screen>("Screen")
      .StaticGetter("width", &Screen::width)
      .StaticGetter("height", &Screen::height)
      .StaticGetter("dpi", &Screen::dpi)
      .StaticProperty("fullScreen", &Screen::fullScreen, &Screen::SetFullScreen)
      .StaticProperty("orientation", &Screen::orientation, &Screen::SetOrientation)
      .StaticProperty("sleepTimeout", &Screen::sleepTimeout, &Screen::SetSleepTimeout)
      .StaticProperty("autorotateToPortrait", &Screen::autorotateToPortrait, &Screen::SetAutorotateToPortrait)
      .StaticProperty("autorotateToPortraitUpsideDown", &Screen::autorotateToPortraitUpsideDown,
                      &Screen::SetAutorotateToPortraitUpsideDown)
      .StaticProperty("autorotateToLandscapeLeft", &Screen::autorotateToLandscapeLeft,
                      &Screen::SetAutorotateToLandscapeLeft)
      .StaticProperty("autorotateToLandscapeRight", &Screen::autorotateToLandscapeRight,
                      &Screen::SetAutorotateToLandscapeRight);
}

}  // namespace script
