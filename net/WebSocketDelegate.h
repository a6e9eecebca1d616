#pragma once
// IO.WebSocketDelegate: helpers for scripts that drive a socket themselves, outside the message
// protocol. Script handlers are added to a socket's events, never removed, and run on the main
// thread; a failing handler is logged with its traceback and delivery goes on. Every helper
// does nothing when the socket is null. Main thread only.

#include <memory>
#include <string>

#include "engine/WebSocket.h"
#include "script_runtime/LuaByteBuffer.h"
#include "script_runtime/LuaFunction.h"

namespace io {

class WebSocketDelegate {
 public:
  using Socket = std::shared_ptr<engine::WebSocket>;

  // Ping off, frequency 5000 ms.
  static Socket CreateWebSocket(const std::string& uri);
  // The socket's own control pings on or off, every `pingFrequency` ms; `timeout` is accepted
  // and not used. The socket is not opened.
  static Socket CreateWebSocket(const std::string& url, bool ping, int pingFrequency, int timeout);

  static void WebSocketOnOpenDelegate(const Socket& socket, script::LuaFunction func);       // func(socket)
  static void WebSocketOnMessageDelegate(const Socket& socket, script::LuaFunction func);    // func(socket, text)
  static void WebSocketOnBinaryDelegate(const Socket& socket, script::LuaFunction func);     // func(socket, bytes)
  static void WebSocketOnClosedDelegate(const Socket& socket, script::LuaFunction func);     // func(socket, code, reason)
  static void WebSocketOnErrorDelegate(const Socket& socket, script::LuaFunction func);      // func(socket, text)
  static void WebSocketOnErrorDescDelegate(const Socket& socket, script::LuaFunction func);  // func(socket, text)

  static void Open(const Socket& socket);
  static void Close(const Socket& socket);
  // A text message: ill-formed UTF-8 becomes U+FFFD, since a peer closes on invalid text.
  static void Send(const Socket& socket, const std::string& text);
  static void Send(const Socket& socket, const script::LuaByteBuffer& bytes);  // a binary message
};

}  // namespace io
