// Engine.Screen: the screen's size and orientation.

#include "engine/Screen.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

void RegisterEngineScreen(Binder& b) {
  using engine::Screen;
  b.BeginClass<Screen>("Screen")
      .StaticGetter("width", &Screen::width)
      .StaticGetter("height", &Screen::height)
      .StaticGetter("dpi", &Screen::dpi)
      .StaticProperty("fullScreen", &Screen::fullScreen, &Screen::SetFullScreen)
      .StaticProperty("orientation", &Screen::orientation, &Screen::SetOrientation)
      .StaticProperty("sleepTimeout", &Screen::sleepTimeout, &Screen::SetSleepTimeout);
}

}  // namespace script
