#pragma once
// Selectable: the base of the UI controls a pointer or submit can work (button, toggle,
// slider, scrollbar, input field, dropdown). Interactable = its own flag and that of every
// enclosing canvas group (up to one that ignores its parents). It tracks the pointer's
// state over it; a disabled or non-interactable control answers nothing. Main thread only.

#include "engine/ui/EventHandler.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class Selectable : public UiComponent, public EventHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Own flag and every enclosing group's.
  bool IsInteractable() const;
  State state() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  // Makes it the event system's selected node.
  void Select();

  EventMask HandledEvents() const override;
  void OnEvent(EventKind kind, EventData& data) override;

 protected:
  void OnDisable() override;
  // Whether the control, enabled and interactable, takes events of this kind.
  bool Usable() const { return isActiveAndEnabled() && IsInteractable(); }

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

// Whether the canvas groups above `node` (and on it) let it interact.
bool GroupsAllowInteraction(const Node* node);

}  // namespace engine
