#pragma once
// IO.WebSocketDispatcher: turns one WebSocket connection's events into calls of its script
// trigger with (event, argument, bytes), handed to the main thread through UiLoop; with no live
// UiLoop the event is dropped with UiLoop's warning. The peer's requests are refused: warned,
// never answered. Events come from the client on the main thread; the virtual hooks let tests
// watch a client without scripts.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "net/mom/Result.h"
#include "script_delegates/DelegateTypes.h"

namespace io {

class WebSocketDispatcher {
 public:
  using Trigger = script::Lang_Action_string_string_LuaByteBuffer;
  using Answer = std::function<void(mom::Result)>;

  explicit WebSocketDispatcher(Trigger trigger = {}) : _trigger(std::move(trigger)) {}
  virtual ~WebSocketDispatcher() = default;

  virtual void OnPush(std::span<const std::uint8_t> data);
  virtual void OnOpen();
  virtual void OnClose(const std::string& reason);
  virtual void OnError(const std::string& message);
  // Logs "Client shouldn't handle request!"; `answer` is never called.
  virtual void OnRequest(std::span<const std::uint8_t> data, Answer answer);

 private:
  void Fire(const char* event, std::string argument, std::vector<std::uint8_t> bytes) const;

  const Trigger _trigger;  // copied into each hand-over; called on the main thread only
};

}  // namespace io
