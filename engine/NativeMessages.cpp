#include "engine/NativeMessages.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

namespace {

// A message is kept as its three parts rather than wrapped in work, so queueing one is a
// move into a vector that keeps its capacity from frame to frame: no allocation per message
// for the usual short names and texts.
struct Item {
  std::string node;
  std::string method;
  std::optional<std::string> text;
  std::function<void()> work;  // set for Post, empty for a message
};

struct Queue {
  std::mutex mutex;
  std::vector<Item> items;
  std::vector<Item> spare;  // main thread only: the last batch, emptied, lent back to items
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
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.items.push_back(Item{std::move(node), std::move(method), std::move(text), {}});
}

void NativeMessages::Post(std::function<void()> work) {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.items.push_back(Item{{}, {}, {}, std::move(work)});
}

std::size_t NativeMessages::pending() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  return q.items.size();
}

void NativeMessages::Deliver() {
  // Taken whole, so what delivery sends lands in the next frame's batch.
  Queue& q = Q();
  std::vector<Item> batch = std::move(q.spare);
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.items);
  }
  for (Item& item : batch) {
    try {
      if (item.work) item.work();
      else DeliverOne(item.node, item.method, std::move(item.text));
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a native message: ") + e.what());
    }
  }
  batch.clear();
  q.spare = std::move(batch);
}

void NativeMessages::Reset() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.items.clear();
}

}  // namespace engine
