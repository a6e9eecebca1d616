// IO.Tebrix_Launcher: a static library of Init, Start, StopAll, Stop, Reconnect, Sub, Request,
// Push and Lag; payloads may be Lua strings.

#include "net/Launcher.h"
#include "script_delegates/DelegateObject.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_IO_Tebrix_LauncherWrap::Register(script::Binder& b) {
  using io::Launcher;
  b.BeginClass<Launcher>("Tebrix_Launcher")
      .Static("Init", &Launcher::Init)
      .Static("Start", &Launcher::Start)
      .Static("StopAll", &Launcher::StopAll)
      .Static("Stop", &Launcher::Stop)
      .Static("Reconnect", &Launcher::Reconnect)
      .Static("Sub", &Launcher::Sub)
      .Static("Request", &Launcher::Request)
      .Static("Push", &Launcher::Push)
      .Static("Lag", &Launcher::Lag);
}

}  // namespace hostcore
