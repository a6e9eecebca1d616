#pragma once
// IO.Launcher: the scripts' TCP connections of the message protocol, kept by text tag. Each
// is a mom::Client whose Dispatcher calls the script trigger on the main thread; every
// connection operation is handed to the loop thread, and what reaches a script comes back
// through UiLoop. After StopAll the loop thread has ended for good and Start is refused.
// Every method is main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/LauncherArgs.h"
#include "net/mom/Client.h"
#include "script_delegates/DelegateTypes.h"

namespace io {

class Launcher {
 public:
  using Trigger = script::Lang_Action_string_string_LuaByteBuffer;   // (event, argument, bytes)
  using RequestCallback = script::Lang_Action_ushort_LuaByteBuffer;  // (error code, reply bytes)
  using LagCallback = script::Lang_Action_int;                       // round trip in ms

  struct ClientData {
    std::shared_ptr<mom::Client> TcpClient;
    std::thread LoopThread;  // ran the connection's first start
  };

  Launcher() = delete;

  // Starts the network loop thread once per process (a later call does nothing).
  static void Init();
  // Opens a connection under `tag`. A bad connection string or port is logged and nothing is
  // registered; a tag already registered throws std::invalid_argument.
  static void Start(const std::string& tag, const LauncherArgs* args, Trigger trigger);
  // Stops the tag's connection and forgets the tag; waits for its start thread first, so
  // the stop is handed over after the start and no connection outlives it.
  static void Stop(const std::string& tag);
  // Stops every connection, then ends the loop thread for the rest of the process.
  static void StopAll();
  static void Reconnect(const std::string& tag);
  // Sent only when the connection has a session; otherwise nothing happens.
  static void Sub(const std::string& tag, const std::string& subject);
  static void Push(const std::string& tag, std::vector<std::uint8_t> bytes);
  // The reply's (code, bytes) at a later drain; (8, empty) when there is no session.
  static void Request(const std::string& tag, std::vector<std::uint8_t> bytes, RequestCallback callback);
  // The measured round trip at a later drain; 2147483647 with no session or a lost ping.
  static void Lag(const std::string& tag, LagCallback callback);

  static bool Has(const std::string& tag);
  static std::size_t Count();

 private:
  // The tag's client, or null after logging "No TcpClient Tag ".
  static std::shared_ptr<mom::Client> Find(const std::string& tag);
  static void Halt(ClientData& data);

  static inline bool _isInit = false;
};

}  // namespace io
