#include "engine/NativeMessages.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

namespace {

struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> items;
};

Queue& Q() {
  static Queue q;
  return q;
}

void DeliverOne(const std::string& node, const std::string& method, std::optional<std::string> text) {
  Node* target = Node::Find(node);
  if (!target) {
    Log::Warning("Native message '" + method + "' to unknown node '" + node + "' dropped");
    return;
  }
  if (target->SendByName(method, std::any(std::move(text)), false) == 0)
    Log::Warning("Native message '" + method + "' has no receiver on '" + node + "'; dropped");
}

}  // namespace

void NativeMessages::Send(std::string node, std::string method, std::optional<std::string> text) {
  Post([node = std::move(node), method = std::move(method), text = std::move(text)]() mutable {
    DeliverOne(node, method, std::move(text));
  });
}

void NativeMessages::Post(std::function<void()> work) {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.items.push_back(std::move(work));
}

std::size_t NativeMessages::pending() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  return q.items.size();
}

void NativeMessages::Deliver() {
  // Taken whole, so what delivery sends lands in the next frame's batch.
  std::deque<std::function<void()>> batch;
  {
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    batch.swap(q.items);
  }
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a native message: ") + e.what());
    }
  }
}

void NativeMessages::Reset() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.items.clear();
}

}  // namespace engine
