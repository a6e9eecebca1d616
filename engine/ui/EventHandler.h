#pragma once
// The events the event system delivers, and the interface a component implements to answer
// some of them. A component answers only while it is enabled and its node is active.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class EventData;

enum class EventKind : std::uint8_t {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  PotentialDrag,  // a press that may become a drag, to the drag node
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Scroll,
  Submit,
  Select,
  Deselect,
  Count
};

using EventMask = std::uint32_t;
constexpr EventMask EventBit(EventKind k) { return EventMask{1} << static_cast<unsigned>(k); }
template <class... K>
constexpr EventMask EventBits(K... kinds) {
  return (EventBit(kinds) | ... | EventMask{0});
}

// Script names: "enter", "exit", "down", "up", "click", "potentialDrag", "beginDrag", "drag",
// "endDrag", "drop", "scroll", "submit", "select", "deselect".
std::optional<EventKind> EventKindFromName(std::string_view name);
const char* EventKindName(EventKind kind);

class EventHandler {
 public:
  virtual ~EventHandler() = default;
  virtual EventMask HandledEvents() const = 0;
  // `data` is a PointerData for every pointer kind; Submit, Select and Deselect may carry
  // a plain EventData.
  virtual void OnEvent(EventKind kind, EventData& data) = 0;
};

}  // namespace engine
