#pragma once
// NativeMessages: the native layer's messages to the scene. The phone (or a stand-in of it)
// names a node, a receiver method and one text, which may be null; the message is queued
// from any thread and delivered on the main thread at the start of the next Engine::Step,
// right after input is taken in, in the order sent. Delivery is Node::SendByName on the
// first active node of that name with the text as a std::optional<std::string>. A message
// sent during delivery waits for the next frame; an unknown node or a node without the
// receiver drops the message with a warning. Post hands any work to the same phase.
// A fresh Engine empties the queue.

#include <functional>
#include <optional>
#include <string>

namespace engine {

class NativeMessages {
 public:
  NativeMessages() = delete;

  // Safe to call from any thread.
  static void Send(std::string node, std::string method, std::optional<std::string> text);
  static void Post(std::function<void()> work);
  // Messages and work waiting for the next delivery.
  static std::size_t pending();

  // ---- driven by Engine ----
  static void Deliver();
  static void Reset();
};

}  // namespace engine
