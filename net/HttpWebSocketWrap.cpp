// Http.WebSocket: the sockets that IO.WebSocketDelegate makes and hands to its handlers; only
// the runtime's text conversion, scripts drive them through the delegate's helpers.

#include "engine/WebSocket.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_Http_WebSocketWrap::Register(script::Binder& b) { b.BeginClass<engine::WebSocket>("WebSocket"); }

}  // namespace hostcore
