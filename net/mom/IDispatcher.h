#pragma once
#include <functional>
#include <span>
#include <string>

#include "net/mom/Result.h"
#include "net/mom/SessionCloseReason.h"

namespace mom {

class Session;

// Receives a session's events. Every call is made on the loop thread.
class IDispatcher {
 public:
  using Answer = std::function<void(Result)>;
  virtual ~IDispatcher() = default;
  virtual void OnPush(Session& session, std::span<const uint8_t> data) = 0;
  // `answer` sends the Response; call it once, now or later, on the loop thread.
  virtual void OnRequest(Session& session, std::span<const uint8_t> data, Answer answer) = 0;
  virtual void OnClose(Session& session, SessionCloseReason reason) = 0;
  virtual void OnOpen(Session& session) = 0;
  virtual void OnError(const std::string& message) = 0;
};

}  // namespace mom
