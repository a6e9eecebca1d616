/*
 * Sits between a session and the user's dispatcher: pushes and requests pass straight through,
 * while opens, closes and errors are logged before they are forwarded.
 */
#include "net/mom/InternalDispatcher.h"

#include "net/mom/Logger.h"
#include "net/mom/Session.h"

namespace mom {

InternalDispatcher::InternalDispatcher(std::shared_ptr<IDispatcher> inner, CloseHandler onClosed)
    : inner_(std::move(inner)), onClosed_(std::move(onClosed)) {}

void InternalDispatcher::OnPush(Session& session, std::span<const uint8_t> data) {
  inner_->OnPush(session, data);
}

void InternalDispatcher::OnRequest(Session& session, std::span<const uint8_t> data, Answer answer) {
  inner_->OnRequest(session, data, std::move(answer));
}

void InternalDispatcher::OnClose(Session& session, SessionCloseReason reason) {
  Logger::Ins()->Debug(session.Name() + " closed by " + std::string(ToString(reason)) + "!");
  inner_->OnClose(session, reason);
  // Runs after the user's OnClose has returned, so the client arms a reconnect only then. If
  // OnClose throws, this handler is not reached.
  if (onClosed_) onClosed_(session, reason);
}

void InternalDispatcher::OnOpen(Session& session) {
  Logger::Ins()->Debug(session.Name() + " connected!");
  inner_->OnOpen(session);
}

void InternalDispatcher::OnError(const std::string& message) {
  Logger::Ins()->Error(message);
  inner_->OnError(message);
}

}  // namespace mom
