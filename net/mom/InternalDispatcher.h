#pragma once
#include <functional>
#include <memory>

#include "net/mom/IDispatcher.h"

namespace mom {

// Wraps the user's dispatcher: logs opens, closes and errors, and after each close calls the
// client's close handler with the session that closed.
class InternalDispatcher : public IDispatcher {
 public:
  using CloseHandler = std::function<void(Session&, SessionCloseReason)>;
  InternalDispatcher(std::shared_ptr<IDispatcher> inner, CloseHandler onClosed);

  void OnPush(Session& session, std::span<const uint8_t> data) override;
  void OnRequest(Session& session, std::span<const uint8_t> data, Answer answer) override;
  void OnClose(Session& session, SessionCloseReason reason) override;
  void OnOpen(Session& session) override;
  void OnError(const std::string& message) override;

 private:
  std::shared_ptr<IDispatcher> inner_;
  CloseHandler onClosed_;
};

}  // namespace mom
