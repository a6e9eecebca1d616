#include "engine/ui/EventDelivery.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ComponentRoles.h"

namespace engine {
namespace {

constexpr std::array<const char*, static_cast<std::size_t>(EventKind::Count)> kNames = {
    "enter", "exit", "down", "up", "click", "potentialDrag", "beginDrag", "drag",
    "endDrag", "drop", "scroll", "submit", "select", "deselect"};

EventHandler* Answering(Component& c, EventKind kind) {
  const std::uint16_t roles = RolesOf(c);
  if (!(roles & kRoleEventHandler) || c.isDestroyed()) return nullptr;
  auto* h = dynamic_cast<EventHandler*>(&c);
  if (!(h->HandledEvents() & EventBit(kind))) return nullptr;
  if ((roles & kRoleBehaviour) && !static_cast<Behaviour&>(c).isActiveAndEnabled()) return nullptr;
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
  for (const auto& c : node->componentsInPlace())
    if (Answering(*c, kind)) return true;
  return false;
}

std::vector<EventHandler*> EventDelivery::HandlersOn(const Node* node, EventKind kind) {
  std::vector<EventHandler*> out;
  if (!node || node->isDestroyed() || !node->activeInHierarchy()) return out;
  for (const auto& c : node->componentsInPlace())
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
  // Handles first: a handler may destroy the node, its siblings' components or itself. On the
  // stack for the usual few.
  constexpr std::size_t kInline = 8;
  std::array<Handle<Component>, kInline> inlineTargets;
  std::vector<Handle<Component>> moreTargets;
  std::size_t count = 0;
  for (const auto& c : node->componentsInPlace())
    if (Answering(*c, kind)) {
      if (count < kInline) inlineTargets[count] = c.get();
      else moreTargets.emplace_back(c.get());
      ++count;
    }
  const std::string nodeName = node->name();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = (i < kInline ? inlineTargets[i] : moreTargets[i - kInline]).get();
    EventHandler* h = c ? Answering(*c, kind) : nullptr;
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
