// UIDepth: `order` and `isUI`, read at the component's first frame.

#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/UIDepth.h"

namespace hostcore {

void Tebrix_UIDepthWrap::Register(script::Binder& b) {
  using hostui::UIDepth;
  b.BeginClass<UIDepth, engine::Behaviour>("UIDepth").Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI);
}

}  // namespace hostcore
