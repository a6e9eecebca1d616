// Client (global table): Init, which starts the Android bridge, and New.

#include "platform/Client.h"
#include "script_host/WrapRegistry.h"
#include "startup/BindingHelpers.h"

namespace hostcore {

void Tebrix_ClientWrap::Register(script::Binder& b) {
  b.BeginClass<Client>("Client").RawStatic("New", &NewInstance<Client>).Static("Init", &Client::Init);
}

}  // namespace hostcore
