// IO.UiLoop: Perform, DispatchInterval (readable and writable), Ins and Active (read-only);
// equality and text conversion are the runtime's (one proxy per component).

#include "net/UiLoop.h"
#include "script_delegates/DelegateObject.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {
namespace {

void Perform(io::UiLoop*, script::Lang_Action action) {
  io::UiLoop::Perform([action = std::move(action)] {
    if (action) action();
  });
}

}  // namespace

void Tebrix_IO_UiLoopWrap::Register(script::Binder& b) {
  using io::UiLoop;
  b.BeginClass<UiLoop, engine::Behaviour>("UiLoop")
      .Method("Perform", &Perform)
      .Field("DispatchInterval", &UiLoop::DispatchInterval)
      .StaticGetter("Ins", &UiLoop::Ins)
      .StaticGetter("Active", &UiLoop::Active);
}

}  // namespace hostcore
