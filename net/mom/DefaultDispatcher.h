#pragma once
#include "net/mom/IDispatcher.h"

namespace mom {

// Logs a warning for each event; requests are answered with NoRequestHandler (6).
class DefaultDispatcher : public IDispatcher {
 public:
  void OnPush(Session& session, std::span<const uint8_t> data) override;
  void OnRequest(Session& session, std::span<const uint8_t> data, Answer answer) override;
  void OnClose(Session& session, SessionCloseReason reason) override;
  void OnOpen(Session& session) override;
  void OnError(const std::string& message) override;
};

}  // namespace mom
