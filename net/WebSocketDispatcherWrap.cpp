// IO.Tebrix_WebSocketDispatcher: New(trigger), OnRequest, OnPush, OnOpen, OnClose, OnError and
// the runtime's text conversion.

#include "net/WebSocketDispatcher.h"
#include "script_delegates/DelegateObject.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {
namespace {

using io::WebSocketDispatcher;

void OnRequest(WebSocketDispatcher* d, const script::LuaByteBuffer& data, script::Lang_Action_mom_Result callback) {
  d->OnRequest(data.data, [callback = std::move(callback)](mom::Result result) {
    if (callback) callback(std::move(result));
  });
}

void OnPush(WebSocketDispatcher* d, const script::LuaByteBuffer& data) { d->OnPush(data.data); }

}  // namespace

void Tebrix_IO_Tebrix_WebSocketDispatcherWrap::Register(script::Binder& b) {
  b.BeginClass<WebSocketDispatcher>("Tebrix_WebSocketDispatcher")
      .Ctor<WebSocketDispatcher::Trigger>()
      .Method("OnRequest", &OnRequest)
      .Method("OnPush", &OnPush)
      .Method("OnOpen", &WebSocketDispatcher::OnOpen)
      .Method("OnClose", &WebSocketDispatcher::OnClose)
      .Method("OnError", &WebSocketDispatcher::OnError);
}

}  // namespace hostcore
