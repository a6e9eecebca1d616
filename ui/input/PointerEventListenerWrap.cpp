// PointerEventListener: a component class with eight write-only variables, each taking a
// script function or nil.

#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/input/PointerEventListener.h"

namespace hostcore {

void Tebrix_PointerEventListenerWrap::Register(script::Binder& b) {
  using hostui::PointerEventListener;
  b.BeginClass<PointerEventListener, engine::Behaviour>("PointerEventListener")
      .Setter("onClick", &PointerEventListener::SetOnClick)
      .Setter("onDown", &PointerEventListener::SetOnDown)
      .Setter("onUp", &PointerEventListener::SetOnUp)
      .Setter("onExit", &PointerEventListener::SetOnExit)
      .Setter("onDrag", &PointerEventListener::SetOnDrag)
      .Setter("onBeginDrag", &PointerEventListener::SetOnBeginDrag)
      .Setter("onEndDrag", &PointerEventListener::SetOnEndDrag)
      .Setter("onMove", &PointerEventListener::SetOnMove);
}

}  // namespace hostcore
