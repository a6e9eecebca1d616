#include "net/Dispatcher.h"

#include "net/UiLoop.h"
#include "net/mom/Logger.h"

namespace io {

void Dispatcher::OnPush(mom::Session&, std::span<const std::uint8_t> data) {
  Fire("OnPush", "0", std::vector<std::uint8_t>(data.begin(), data.end()));
}

// The client serves no requests; leaving `answer` uncalled sends no Response.
void Dispatcher::OnRequest(mom::Session&, std::span<const std::uint8_t>, Answer) {
  mom::Logger::Ins()->Warn("Client shouldn't handle request!");
}

void Dispatcher::OnClose(mom::Session&, mom::SessionCloseReason reason) {
  Fire("OnClose", std::string(mom::ToString(reason)), {});
}

void Dispatcher::OnOpen(mom::Session&) { Fire("OnOpen", "0", {}); }

void Dispatcher::OnError(const std::string& message) { Fire("OnError", message, {}); }

void Dispatcher::Fire(std::string event, std::string argument, std::vector<std::uint8_t> bytes) const {
  UiLoop::Perform([trigger = _trigger, event = std::move(event), argument = std::move(argument),
                   bytes = std::move(bytes)]() mutable {
    if (trigger) trigger(event, argument, script::LuaByteBuffer(std::move(bytes)));
  });
}

}  // namespace io
