#pragma once
// IO.Dispatcher: turns one connection's events into calls of its script trigger with (event,
// argument, bytes), handed to the main thread through UiLoop. Server requests are refused.
// Every call comes from the loop thread.

#include <cstdint>
#include <string>
#include <vector>

#include "net/mom/DefaultDispatcher.h"
#include "script_delegates/DelegateTypes.h"

namespace io {

class Dispatcher : public mom::DefaultDispatcher {
 public:
  using Trigger = script::Lang_Action_string_string_LuaByteBuffer;

  explicit Dispatcher(Trigger trigger) : _trigger(std::move(trigger)) {}

  void OnPush(mom::Session& session, std::span<const std::uint8_t> data) override;
  void OnRequest(mom::Session& session, std::span<const std::uint8_t> data, Answer answer) override;
  void OnClose(mom::Session& session, mom::SessionCloseReason reason) override;
  void OnOpen(mom::Session& session) override;
  void OnError(const std::string& message) override;

 private:
  void Fire(std::string event, std::string argument, std::vector<std::uint8_t> bytes) const;

  const Trigger _trigger;  // copied into each hand-over; called on the main thread only
};

}  // namespace io
