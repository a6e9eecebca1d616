// IO.Tebrix_WebSocketLauncher: a static library of Init, Start, StopAll, Stop, Reconnect, Sub,
// Request, Push and Lag; payloads may be Lua strings.

#include "net/WebSocketLauncher.h"
#include "script_delegates/DelegateObject.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_IO_Tebrix_WebSocketLauncherWrap::Register(script::Binder& b) {
  using io::WebSocketLauncher;
  b.BeginClass<WebSocketLauncher>("Tebrix_WebSocketLauncher")
      .Static("Init", &WebSocketLauncher::Init)
      .Static("Start", &WebSocketLauncher::Start)
      .Static("StopAll", &WebSocketLauncher::StopAll)
      .Static("Stop", &WebSocketLauncher::Stop)
      .Static("Reconnect", &WebSocketLauncher::Reconnect)
      .Static("Sub", &WebSocketLauncher::Sub)
      .Static("Request", &WebSocketLauncher::Request)
      .Static("Push", &WebSocketLauncher::Push)
      .Static("Lag", &WebSocketLauncher::Lag);
}

}  // namespace hostcore
