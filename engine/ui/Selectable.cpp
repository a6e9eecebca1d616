/*
 * Records pointer and selection events in three flags and reduces them to one state when asked.
 * The flags are kept up even while interaction is off; only the selection made by a press needs
 * the control to be usable.
 */
#include "engine/ui/Selectable.h"

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool GroupsAllowInteraction(const Node* node) { return !node || CanvasGroup::InteractableAt(*node); }

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(node()); }

// The first match wins, so a control that is pressed, selected and hovered at once reports
// Pressed.
Selectable::State Selectable::state() const {
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_) return State::Pressed;
  if (hasSelection_) return State::Selected;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelected(node());
}

EventMask Selectable::HandledEvents() const {
  return EventBits(EventKind::PointerEnter, EventKind::PointerExit, EventKind::PointerDown, EventKind::PointerUp,
                   EventKind::Select, EventKind::Deselect);
}

void Selectable::OnEvent(EventKind kind, EventData& data) {
  auto* p = dynamic_cast<PointerData*>(&data);
  // An event without pointer data counts as a left press.
  const bool left = !p || p->button == PointerButton::Left;
  switch (kind) {
    case EventKind::PointerEnter: pointerInside_ = true; break;
    case EventKind::PointerExit: pointerInside_ = false; break;
    case EventKind::PointerDown:
      if (!left) break;
      if (Usable()) Select();
      pointerDown_ = true;
      break;
    case EventKind::PointerUp:
      if (left) pointerDown_ = false;
      break;
    case EventKind::Select: hasSelection_ = true; break;
    case EventKind::Deselect: hasSelection_ = false; break;
    default: break;
  }
}

void Selectable::OnDisable() {
  // A disabled control may miss the matching exit, up or deselect event, and a flag left set would
  // show again once it is enabled.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
}

}  // namespace engine
