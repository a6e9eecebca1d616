#pragma once
// Delivery of one event kind to the handlers of one node, or to the first node up the
// hierarchy that has one. Every handler call is caught: an exception is logged as an error
// and delivery goes on. A handler may destroy its own node or others; handlers destroyed
// meanwhile are skipped. Main thread only.

#include <string_view>
#include <vector>

#include "engine/ui/EventHandler.h"

namespace engine {

class Node;
class Component;

class EventDelivery {
 public:
  EventDelivery() = delete;

  // Whether an enabled handler on `node` (active in the hierarchy) answers `kind`.
  static bool CanHandle(const Node* node, EventKind kind);
  // The handlers on `node` answering `kind`, in component order.
  static std::vector<EventHandler*> HandlersOn(const Node* node, EventKind kind);
  // `start` or its nearest ancestor that can handle `kind`; null when none.
  static Node* GetHandler(Node* start, EventKind kind);

  // To the handlers of `node` only (parents are not searched); true when one was called.
  static bool Execute(Node* node, EventKind kind, EventData& data);
  // To the first node from `start` upward that can handle `kind`; answers that node.
  static Node* ExecuteHierarchy(Node* start, EventKind kind, EventData& data);
};

}  // namespace engine
