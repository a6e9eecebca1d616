/*
 * Funnels left clicks and submits into Press, which invokes onClick only while usable, and passes
 * other events to Selectable.
 */
#include "engine/ui/Button.h"

#include "engine/ui/EventData.h"

namespace engine {

EventMask Button::HandledEvents() const {
  return Selectable::HandledEvents() | EventBits(EventKind::PointerClick, EventKind::Submit);
}

void Button::Press() {
  if (Usable()) onClick.Invoke();
}

void Button::OnEvent(EventKind kind, EventData& data) {
  if (kind == EventKind::PointerClick) {
    if (auto* p = dynamic_cast<PointerData*>(&data); p && p->button == PointerButton::Left) Press();
    // Other buttons' clicks end here too, without reaching Selectable.
    return;
  }
  if (kind == EventKind::Submit) {
    Press();
    return;
  }
  Selectable::OnEvent(kind, data);
}

}  // namespace engine
