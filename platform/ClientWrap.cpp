// Client (global table): Init, which starts the Android bridge.

#include "platform/Client.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_ClientWrap::Register(script::Binder& b) { b.BeginClass<Client>("Client").Static("Init", &Client::Init); }

}  // namespace hostcore
