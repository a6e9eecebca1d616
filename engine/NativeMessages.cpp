#include "engine/NativeMessages.h"

#include <any>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneEpochs.h"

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

// The receiving node of the latest message, kept while nothing a lookup by name depends on
// has changed (nodes made, moved, destroyed, renamed, switched on or off), so a stream of
// messages to one node searches the scene once. Main thread only.
struct Receiver {
  std::string name;
  Node* node = nullptr;
  std::uint64_t structure = 0;
  std::uint64_t lookup = 0;
};

Receiver& Cached() {
  static Receiver r;
  return r;
}

Node* FindReceiver(const std::string& name) {
  Receiver& r = Cached();
  const std::uint64_t structure = StructureEpoch(), lookup = LookupEpoch();
  if (r.node && r.structure == structure && r.lookup == lookup && r.name == name) return r.node;
  Node* node = Node::Find(name);
  if (node) {
    r.name = name;
    r.node = node;
    r.structure = structure;
    r.lookup = lookup;
  }
  return node;
}

// `arg` holds a std::optional<std::string> that every message of a batch reuses, so handing
// a text to the receiver allocates nothing.
void DeliverOne(const std::string& node, const std::string& method, std::optional<std::string>& text,
                std::any& arg) {
  Node* target = FindReceiver(node);
  if (!target) {
    Log::Warning("Native message '" + method + "' to unknown node '" + node + "' dropped");
    return;
  }
  *std::any_cast<std::optional<std::string>>(&arg) = std::move(text);
  if (target->SendByName(method, arg, false) == 0)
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
  q.items.push_back(Item{{}, {}, std::nullopt, std::move(work)});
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
  if (batch.empty()) {  // the common frame: no argument slot to allocate
    q.spare = std::move(batch);
    return;
  }
  std::any arg(std::optional<std::string>{});
  for (Item& item : batch) {
    try {
      if (item.work) item.work();
      else DeliverOne(item.node, item.method, item.text, arg);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a native message: ") + e.what());
    }
  }
  batch.clear();
  q.spare = std::move(batch);
}

void NativeMessages::Reset() {
  Cached() = Receiver{};
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.items.clear();
}

}  // namespace engine
