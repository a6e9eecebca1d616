#pragma once
// IO.WebSocketLauncher: the scripts' WebSocket connections of the message protocol, kept by
// text tag. Unlike IO.Launcher, every operation acts on the client at once, on the calling
// thread; Start opens the socket and starts no thread, and works without Init (messages flow,
// but no keep-alive or reconnect happens until the loop thread runs). Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/LauncherArgs.h"
#include "net/WebSocketClient.h"
#include "script_delegates/DelegateTypes.h"

namespace io {

class WebSocketLauncher {
 public:
  using Trigger = script::Lang_Action_string_string_LuaByteBuffer;   // (event, argument, bytes)
  using RequestCallback = script::Lang_Action_ushort_LuaByteBuffer;  // (error code, reply bytes)
  using LagCallback = script::Lang_Action_int;                       // round trip in ms

  WebSocketLauncher() = delete;

  // Starts the process's one network loop thread, unless a launcher already did (or stopped it).
  static void Init();
  // A tag already registered throws std::invalid_argument before anything is made.
  static void Start(const std::string& tag, const LauncherArgs* args, Trigger trigger);
  // The client stops (its "OnClose" with "Stop" still arrives) and the tag is forgotten.
  static void Stop(const std::string& tag);
  // Stops every client, then ends the loop thread for the rest of the process.
  static void StopAll();
  static void Reconnect(const std::string& tag);
  // Skipped when the client has no socket.
  static void Sub(const std::string& tag, const std::string& subject);
  static void Push(const std::string& tag, std::vector<std::uint8_t> bytes);
  // The reply reaches `callback` directly on the main thread; (8, empty) at once without a socket.
  static void Request(const std::string& tag, std::vector<std::uint8_t> bytes, RequestCallback callback);
  // 2147483647 at once without a socket.
  static void Lag(const std::string& tag, LagCallback callback);

  static std::shared_ptr<WebSocketClient> Find(const std::string& tag);  // none when unknown
  static std::size_t Count();

 private:
  // The tag's client, or null after logging "<operation> No WebSocketClient Tag <tag>".
  static std::shared_ptr<WebSocketClient> Lookup(const char* operation, const std::string& tag);

  static inline bool _isInit = false;
};

}  // namespace io
