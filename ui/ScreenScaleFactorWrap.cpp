// ScreenScaleFactor: its four size fields; a change applies at the next change of screen size.

#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/ScreenFitting.h"

namespace hostcore {

void Tebrix_ScreenScaleFactorWrap::Register(script::Binder& b) {
  using hostui::ScreenScaleFactor;
  b.BeginClass<ScreenScaleFactor, engine::Behaviour>("ScreenScaleFactor")
      .Field("DesignResolution_Width", &ScreenScaleFactor::DesignResolution_Width)
      .Field("DesignResolution_Height", &ScreenScaleFactor::DesignResolution_Height)
      .Field("BgResolution_Width", &ScreenScaleFactor::BgResolution_Width)
      .Field("BgResolution_Height", &ScreenScaleFactor::BgResolution_Height);
}

}  // namespace hostcore
