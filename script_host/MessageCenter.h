#pragma once
// The main thread's queue of named messages. Any thread posts; Main drains the queue first
// thing in each frame and runs each message's handler on the main thread, outside the lock.

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "script_host/MessageFunc.h"
#include "script_host/MessageItem.h"

namespace hostcore {

class MessageCenter {
 public:
  MessageCenter() = delete;

  // Sets the handler of `name`, replacing an earlier one. Safe to call from any thread.
  static void Register(const std::string& name, std::shared_ptr<MessageFunc> handler);
  // Queues a message; never runs a handler. Safe to call from any thread.
  static void Post(const std::string& name, std::optional<ObjectArray> args = std::nullopt);
  // Queues messages in their coded form (see CodedMessage), in order, as one entry; each handler
  // sees the array its `expand` builds. Takes `batch`'s messages and leaves it empty. Safe to
  // call from any thread.
  static void PostCoded(const std::string& name, std::vector<CodedMessage>& batch);
  // Queues `count` messages that `source` makes as they are taken, in order, as one entry.
  // Safe to call from any thread; the source is used on the main thread afterwards.
  static void PostCoded(const std::string& name, std::shared_ptr<CodedSource> source, std::size_t count);
  // Queues "Call" so that `handler` runs with `args` at the next drain. Safe to call from any thread.
  static void Call(std::shared_ptr<MessageFunc> handler, std::optional<ObjectArray> args = std::nullopt);
  // Handles queued messages until the queue is empty, including those posted meanwhile.
  // A failing handler is logged and the drain goes on. Main thread only.
  static void DealMessage();
  // Messages waiting. Safe to call from any thread.
  static std::size_t Count();
  // Drops every handler and message and registers "Call" again, so no script reference
  // outlives the Lua state. Main thread only.
  static void Reset();

 private:
  struct State;
  static State& state();
  // The next message and its handler, taken under the lock; false when the queue is empty. A
  // message from a coded batch comes as its name in `item` and itself in `coded`.
  static bool Take(MessageItem& item, CodedMessage& coded, std::shared_ptr<MessageFunc>& handler);
  static std::shared_ptr<MessageFunc> CallHandler();
};

}  // namespace hostcore
