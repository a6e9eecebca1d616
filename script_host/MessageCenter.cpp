#include "script_host/MessageCenter.h"

#include <exception>

#include "script_host/MessageNames.h"
#include "script_host/NotificationToLua.h"
#include "startup/Util.h"

namespace hostcore {

struct MessageCenter::State {
  std::mutex critical;
  std::unordered_map<std::string, std::shared_ptr<MessageFunc>> map;  // guarded by critical
  std::deque<MessageItem> quene;                                       // guarded by critical

  State() { map[MessageNames::Call] = CallHandler(); }
};

MessageCenter::State& MessageCenter::state() {
  static State s;
  return s;
}

// "Call" carries [handler, argument array]; an argument that is no array means none.
std::shared_ptr<MessageFunc> MessageCenter::CallHandler() {
  return std::make_shared<MessageFunc>(CSFunction([](const std::optional<ObjectArray>& args) {
    if (!args || args->empty()) return;
    const auto* handler = std::any_cast<std::shared_ptr<MessageFunc>>(&(*args)[0]);
    if (!handler || !*handler) return;
    std::optional<ObjectArray> inner;
    if (args->size() > 1)
      if (const auto* array = std::any_cast<ObjectArray>(&(*args)[1])) inner = *array;
    (*handler)->Call(inner);
  }));
}

void MessageCenter::Register(const std::string& name, std::shared_ptr<MessageFunc> handler) {
  State& s = state();
  std::lock_guard lock(s.critical);
  s.map[name] = std::move(handler);
}

void MessageCenter::Post(const std::string& name, std::optional<ObjectArray> args) {
  State& s = state();
  std::lock_guard lock(s.critical);
  s.quene.push_back(MessageItem{name, std::move(args)});
}

void MessageCenter::Call(std::shared_ptr<MessageFunc> handler, std::optional<ObjectArray> args) {
  ObjectArray pair{std::any(std::move(handler))};
  if (args) pair.emplace_back(std::move(*args));
  else pair.emplace_back();
  Post(MessageNames::Call, std::move(pair));
}

std::size_t MessageCenter::Count() {
  State& s = state();
  std::lock_guard lock(s.critical);
  return s.quene.size();
}

bool MessageCenter::Take(MessageItem& item, std::shared_ptr<MessageFunc>& handler) {
  State& s = state();
  std::lock_guard lock(s.critical);
  if (s.quene.empty()) return false;
  item = std::move(s.quene.front());
  s.quene.pop_front();
  if (auto it = s.map.find(item.msg); it != s.map.end()) {
    handler = it->second;
  } else if (item.msg == MessageNames::Socket && !NotificationToLua::OnSocketMessage.IsNone()) {
    // Stored once: a later change of the slot does not move where "Socket" goes.
    handler = std::make_shared<MessageFunc>(NotificationToLua::OnSocketMessage);
    s.map[item.msg] = handler;
  }
  return true;
}

void MessageCenter::DealMessage() {
  for (;;) {
    MessageItem item;
    std::shared_ptr<MessageFunc> handler;
    if (!Take(item, handler)) return;
    if (!handler) continue;
    try {
      handler->Call(item.args);
    } catch (...) {
      Util::LogException(std::current_exception());
    }
  }
}

void MessageCenter::Reset() {
  State& s = state();
  std::deque<MessageItem> dropped;
  std::unordered_map<std::string, std::shared_ptr<MessageFunc>> old;
  {
    std::lock_guard lock(s.critical);
    dropped.swap(s.quene);
    old.swap(s.map);
    s.map[MessageNames::Call] = CallHandler();
  }
}

}  // namespace hostcore
