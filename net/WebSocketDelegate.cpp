#include "net/WebSocketDelegate.h"

#include "script_runtime/Bindings.h"
#include "startup/TextCodec.h"

namespace io {
namespace {

using engine::WebSocket;
using script::LuaFunction;

// The handler's own socket reaches the script, not a new owner of it: the socket handler
// list lives in the socket, so a handler holding it would keep it for ever.
WebSocketDelegate::Socket Self(WebSocket& socket) { return socket.shared_from_this(); }

}  // namespace

WebSocketDelegate::Socket WebSocketDelegate::CreateWebSocket(const std::string& uri) {
  return CreateWebSocket(uri, false, 5000, 0);
}

WebSocketDelegate::Socket WebSocketDelegate::CreateWebSocket(const std::string& url, bool ping, int pingFrequency,
                                                             int) {
  auto socket = WebSocket::Create(url);
  socket->SetPing(ping);
  if (ping) socket->SetPingFrequency(pingFrequency);
  return socket;
}

void WebSocketDelegate::WebSocketOnOpenDelegate(const Socket& socket, LuaFunction func) {
  if (socket) socket->OnOpen([func](WebSocket& s) { func.Call(Self(s)); });
}

void WebSocketDelegate::WebSocketOnMessageDelegate(const Socket& socket, LuaFunction func) {
  if (socket) socket->OnText([func](WebSocket& s, const std::string& text) { func.Call(Self(s), text); });
}

void WebSocketDelegate::WebSocketOnBinaryDelegate(const Socket& socket, LuaFunction func) {
  if (socket)
    socket->OnBinary([func](WebSocket& s, const WebSocket::Bytes& bytes) {
      func.Call(Self(s), script::LuaByteBuffer(bytes));
    });
}

void WebSocketDelegate::WebSocketOnClosedDelegate(const Socket& socket, LuaFunction func) {
  if (socket)
    socket->OnClosed([func](WebSocket& s, std::uint16_t code, const std::string& reason) {
      func.Call(Self(s), static_cast<int>(code), reason);
    });
}

void WebSocketDelegate::WebSocketOnErrorDelegate(const Socket& socket, LuaFunction func) {
  if (socket)
    socket->OnError([func](WebSocket& s, const std::optional<engine::WebSocketException>& error) {
      func.Call(Self(s), WebSocket::ErrorText(error));
    });
}

void WebSocketDelegate::WebSocketOnErrorDescDelegate(const Socket& socket, LuaFunction func) {
  if (socket) socket->OnErrorDesc([func](WebSocket& s, const std::string& text) { func.Call(Self(s), text); });
}

void WebSocketDelegate::Open(const Socket& socket) {
  if (socket) socket->Open();
}

void WebSocketDelegate::Close(const Socket& socket) {
  if (socket) socket->Close();
}

void WebSocketDelegate::Send(const Socket& socket, const std::string& text) {
  if (socket) socket->Send(hostcore::TextCodec::SanitizeUtf8(text));
}

void WebSocketDelegate::Send(const Socket& socket, const script::LuaByteBuffer& bytes) {
  if (socket) socket->Send(std::span<const std::uint8_t>(bytes.data));
}

}  // namespace io
