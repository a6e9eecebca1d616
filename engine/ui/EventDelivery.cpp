#include "engine/ui/EventDelivery.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneEpochs.h"
#include "engine/ui/ComponentRoles.h"

namespace engine {
namespace {

constexpr std::array<const char*, static_cast<std::size_t>(EventKind::Count)> kNames = {
    "enter", "exit", "down", "up", "click", "potentialDrag", "beginDrag", "drag",
    "endDrag", "drop", "scroll", "submit", "select", "deselect"};

// `h` is `c` seen as a handler.
EventHandler* Answering(Component& c, EventHandler& h, EventKind kind) {
  if (c.isDestroyed() || !(h.HandledEvents() & EventBit(kind))) return nullptr;
  if (Behaviour* b = Behaviour::Of(&c); b && !b->isActiveAndEnabled()) return nullptr;
  return &h;
}

// The handler components of the nodes asked last, kept while the scene's structure stands: a
// handler comes or goes only with a component, and a node made at a freed one's address moves
// the epoch too. Delivery then neither walks nor casts a node's components again.
class HandlerCache {
 public:
  static constexpr int kMaxPerNode = 6;
  struct Entry {
    const Node* node = nullptr;
    std::uint64_t epoch = 0;
    int count = 0;  // -1: more than kMaxPerNode (the caller walks the node itself)
    std::array<Component*, kMaxPerNode> components{};
    std::array<EventHandler*, kMaxPerNode> handlers{};
  };

  static const Entry& Of(const Node& n) {
    static std::array<Entry, 16> slots;
    Entry& e = slots[(reinterpret_cast<std::uintptr_t>(&n) >> 4) % slots.size()];
    if (e.node == &n && e.epoch == StructureEpoch()) return e;
    e.node = &n;
    e.epoch = StructureEpoch();
    e.count = 0;
    for (const auto& c : n.componentsInPlace()) {
      if (!(RolesOf(*c) & kRoleEventHandler) || c->isDestroyed()) continue;
      if (e.count == kMaxPerNode) {
        e.count = -1;
        break;
      }
      e.components[std::size_t(e.count)] = c.get();
      e.handlers[std::size_t(e.count)] = dynamic_cast<EventHandler*>(c.get());
      ++e.count;
    }
    return e;
  }
};

// Calls fn(component, handler) for each live handler of `n` answering `kind`, in component
// order, until fn answers true. Runs no outside code but HandledEvents and fn.
template <class Fn>
void ForAnswering(const Node& n, EventKind kind, Fn&& fn) {
  const HandlerCache::Entry& e = HandlerCache::Of(n);
  if (e.count >= 0) {
    // A copy of the few: fn may ask about other nodes and so reuse the slot.
    const int count = e.count;
    const auto components = e.components;
    const auto handlers = e.handlers;
    for (int i = 0; i < count; ++i)
      if (EventHandler* h = Answering(*components[std::size_t(i)], *handlers[std::size_t(i)], kind))
        if (fn(*components[std::size_t(i)], *h)) return;
    return;
  }
  for (const auto& c : n.componentsInPlace())
    if (RolesOf(*c) & kRoleEventHandler)
      if (EventHandler* h = Answering(*c, *dynamic_cast<EventHandler*>(c.get()), kind))
        if (fn(*c, *h)) return;
}

}  // namespace

std::optional<EventKind> EventKindFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<EventKind>(i);
  return std::nullopt;
}

const char* EventKindName(EventKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < kNames.size() ? kNames[i] : "";
}

bool EventDelivery::CanHandle(const Node* node, EventKind kind) {
  if (!node || node->isDestroyed() || !node->activeInHierarchy()) return false;
  bool any = false;
  ForAnswering(*node, kind, [&any](Component&, EventHandler&) { return any = true; });
  return any;
}

std::vector<EventHandler*> EventDelivery::HandlersOn(const Node* node, EventKind kind) {
  std::vector<EventHandler*> out;
  if (!node || node->isDestroyed() || !node->activeInHierarchy()) return out;
  ForAnswering(*node, kind, [&out](Component&, EventHandler& h) {
    out.push_back(&h);
    return false;
  });
  return out;
}

Node* EventDelivery::GetHandler(Node* start, EventKind kind) {
  for (Node* n = start; n; n = n->parent())
    if (CanHandle(n, kind)) return n;
  return nullptr;
}

bool EventDelivery::Execute(Node* node, EventKind kind, EventData& data) {
  if (!node || node->isDestroyed() || !node->activeInHierarchy()) return false;
  // Handles first: a handler may destroy the node, its siblings' components or itself. On the
  // stack for the usual few.
  struct Target {
    Handle<Component> component;
    EventHandler* handler = nullptr;
  };
  constexpr std::size_t kInline = 8;
  std::array<Target, kInline> inlineTargets;
  std::vector<Target> moreTargets;
  std::size_t count = 0;
  ForAnswering(*node, kind, [&](Component& c, EventHandler& h) {
    if (count < kInline) inlineTargets[count] = {&c, &h};
    else moreTargets.push_back({&c, &h});
    ++count;
    return false;
  });
  const std::string nodeName = node->name();
  for (std::size_t i = 0; i < count; ++i) {
    const Target& t = i < kInline ? inlineTargets[i] : moreTargets[i - kInline];
    Component* c = t.component.get();
    EventHandler* h = c ? Answering(*c, *t.handler, kind) : nullptr;
    if (!h) continue;
    try {
      h->OnEvent(kind, data);
    } catch (const std::exception& e) {
      Log::Error(std::string("event ") + EventKindName(kind) + " on " + nodeName + ": " + e.what());
    }
  }
  return count != 0;
}

Node* EventDelivery::ExecuteHierarchy(Node* start, EventKind kind, EventData& data) {
  Node* target = GetHandler(start, kind);
  if (target) Execute(target, kind, data);
  return target;
}

}  // namespace engine
