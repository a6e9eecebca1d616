#include "engine/ui/EventDelivery.h"

#include <array>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

constexpr std::array<const char*, static_cast<std::size_t>(EventKind::Count)> kNames = {
    "enter", "exit", "down", "up", "click", "potentialDrag", "beginDrag", "drag",
    "endDrag", "drop", "scroll", "submit", "select", "deselect"};

EventHandler* Answering(Component& c, EventKind kind) {
  auto* h = dynamic_cast<EventHandler*>(&c);
  if (!h || c.isDestroyed() || !(h->HandledEvents() & EventBit(kind))) return nullptr;
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->isActiveAndEnabled()) return nullptr;
  return h;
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
  for (Component* c : node->components())
    if (Answering(*c, kind)) return true;
  return false;
}

std::vector<EventHandler*> EventDelivery::HandlersOn(const Node* node, EventKind kind) {
  std::vector<EventHandler*> out;
  if (!node || node->isDestroyed() || !node->activeInHierarchy()) return out;
  for (Component* c : node->components())
    if (EventHandler* h = Answering(*c, kind)) out.push_back(h);
  return out;
}

Node* EventDelivery::GetHandler(Node* start, EventKind kind) {
  for (Node* n = start; n; n = n->parent())
    if (CanHandle(n, kind)) return n;
  return nullptr;
}

bool EventDelivery::Execute(Node* node, EventKind kind, EventData& data) {
  if (!node || node->isDestroyed() || !node->activeInHierarchy()) return false;
  // Handles first: a handler may destroy the node, its siblings' components or itself.
  std::vector<Handle<Component>> targets;
  for (Component* c : node->components())
    if (Answering(*c, kind)) targets.emplace_back(c);
  const std::string nodeName = node->name();
  for (const Handle<Component>& t : targets) {
    Component* c = t.get();
    EventHandler* h = c ? Answering(*c, kind) : nullptr;
    if (!h) continue;
    try {
      h->OnEvent(kind, data);
    } catch (const std::exception& e) {
      Log::Error(std::string("event ") + EventKindName(kind) + " on " + nodeName + ": " + e.what());
    }
  }
  return !targets.empty();
}

Node* EventDelivery::ExecuteHierarchy(Node* start, EventKind kind, EventData& data) {
  Node* target = GetHandler(start, kind);
  if (target) Execute(target, kind, data);
  return target;
}

}  // namespace engine
