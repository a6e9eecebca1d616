/*
 * Stands in when the configuration names no dispatcher, so events always have a receiver and each
 * one leaves a warning in the log.
 */
#include "net/mom/DefaultDispatcher.h"

#include "net/mom/Logger.h"

namespace mom {

void DefaultDispatcher::OnPush(Session&, std::span<const uint8_t>) {
  Logger::Ins()->Warn("You should override OnPush.");
}

void DefaultDispatcher::OnRequest(Session&, std::span<const uint8_t>, Answer answer) {
  Logger::Ins()->Warn("You should override OnRequest.");
  // Answered at once, so the request does not stay open for want of a handler.
  answer(Result(ErrorCode::NoRequestHandler));
}

void DefaultDispatcher::OnClose(Session&, SessionCloseReason) {
  Logger::Ins()->Warn("You should override OnClose.");
}

void DefaultDispatcher::OnOpen(Session&) { Logger::Ins()->Warn("You should override OnOpen."); }

void DefaultDispatcher::OnError(const std::string&) { Logger::Ins()->Warn("You should override OnError."); }

}  // namespace mom
