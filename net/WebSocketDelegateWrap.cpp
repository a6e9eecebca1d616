// IO.Tebrix_WebSocketDelegate: New, CreateWebSocket (one or four arguments), the six event
// attachers, Open, Close, Send (the text form first, so a script string always selects it) and
// the runtime's text conversion.

#include "net/WebSocketDelegate.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"

namespace hostcore {

void Tebrix_IO_Tebrix_WebSocketDelegateWrap::Register(script::Binder& b) {
  using D = io::WebSocketDelegate;
  using Socket = D::Socket;
  b.BeginClass<D>("Tebrix_WebSocketDelegate")
      .RawStatic("New", &NewInstance<D>)
      .Static("CreateWebSocket", static_cast<Socket (*)(const std::string&)>(&D::CreateWebSocket))
      .Static("CreateWebSocket", static_cast<Socket (*)(const std::string&, bool, int, int)>(&D::CreateWebSocket))
      .Static("WebSocketOnOpenDelegate", &D::WebSocketOnOpenDelegate)
      .Static("WebSocketOnMessageDelegate", &D::WebSocketOnMessageDelegate)
      .Static("WebSocketOnBinaryDelegate", &D::WebSocketOnBinaryDelegate)
      .Static("WebSocketOnClosedDelegate", &D::WebSocketOnClosedDelegate)
      .Static("WebSocketOnErrorDelegate", &D::WebSocketOnErrorDelegate)
      .Static("WebSocketOnErrorDescDelegate", &D::WebSocketOnErrorDescDelegate)
      .Static("Open", &D::Open)
      .Static("Close", &D::Close)
      .Static("Send", static_cast<void (*)(const Socket&, const std::string&)>(&D::Send))
      .Static("Send", static_cast<void (*)(const Socket&, const script::LuaByteBuffer&)>(&D::Send));
}

}  // namespace hostcore
