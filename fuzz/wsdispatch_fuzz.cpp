// Any bytes as one received WebSocket message of a client that is not open: no crash and
// nothing thrown, whatever the flag, pattern and fields; the client stays usable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "engine/WebSocket.h"
#include "net/WebSocketClient.h"
#include "net/mom/Logger.h"
#include "net/mom/NullLog.h"

namespace {

struct Quiet : io::WebSocketDispatcher {
  void OnPush(std::span<const uint8_t>) override {}
  void OnOpen() override {}
  void OnClose(const std::string&) override {}
  void OnError(const std::string&) override {}
  void OnRequest(std::span<const uint8_t>, Answer answer) override { answer(mom::Result(0)); }
};

io::WebSocketClient& Client() {
  static std::shared_ptr<io::WebSocketClient> client = [] {
    mom::Logger::Set(std::make_shared<mom::NullLog>());
    return io::WebSocketClient::Create(engine::WebSocket::Create("ws://127.0.0.1:1/"), io::LauncherArgs{},
                                       std::make_shared<Quiet>());
  }();
  return *client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  io::WebSocketClient& client = Client();
  try {
    client.Dispatch(std::span<const uint8_t>(data, size));
  } catch (...) {
    std::abort();  // Dispatch must keep every failure inside
  }
  if (client.KeepAliveCounter() != 0) std::abort();  // no pong lowers it below 0
  return 0;
}
