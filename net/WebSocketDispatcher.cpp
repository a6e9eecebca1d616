#include "net/WebSocketDispatcher.h"

#include <exception>

#include "net/UiLoop.h"
#include "net/mom/Logger.h"

namespace io {

void WebSocketDispatcher::OnPush(std::span<const std::uint8_t> data) {
  Fire("OnPush", "0", std::vector<std::uint8_t>(data.begin(), data.end()));
}

void WebSocketDispatcher::OnOpen() { Fire("OnOpen", "0", {}); }

void WebSocketDispatcher::OnClose(const std::string& reason) { Fire("OnClose", reason, {}); }

void WebSocketDispatcher::OnError(const std::string& message) { Fire("OnError", message, {}); }

void WebSocketDispatcher::OnRequest(std::span<const std::uint8_t>, Answer) {
  mom::Logger::Ins()->Warn("Client shouldn't handle request!");
}

void WebSocketDispatcher::Fire(const char* event, std::string argument, std::vector<std::uint8_t> bytes) const {
  try {
    UiLoop::Perform([trigger = _trigger, event = std::string(event), argument = std::move(argument),
                     bytes = std::move(bytes)]() mutable {
      if (trigger) trigger(event, argument, script::LuaByteBuffer(std::move(bytes)));
    });
  } catch (const std::exception& e) {
    mom::Logger::Ins()->Exception(event, e);
  }
}

}  // namespace io
