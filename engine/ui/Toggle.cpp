/*
 * Keeps an on/off state in step with its graphic and its group. Clicks, submits and the setters
 * all go through Set, which asks the group before switching off and tells it after switching on.
 * The toggle joins its group's list only while active and enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  if (!on && g && isActiveAndEnabled() && !g->MaySwitchOff(this)) return;
  // The state must change before the group is told: the group switches the others off through this
  // same method, and MaySwitchOff lets the last of them go only because this one already counts as
  // on.
  isOn_ = on;
  if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::Flip() {
  if (Usable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get(*this)) g->SetEnabled(isOn_);
}

void Toggle::Awake() { ShowGraphic(); }

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.get()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

EventMask Toggle::HandledEvents() const {
  return Selectable::HandledEvents() | EventBits(EventKind::PointerClick, EventKind::Submit);
}

void Toggle::OnEvent(EventKind kind, EventData& data) {
  if (kind == EventKind::PointerClick) {
    if (auto* p = dynamic_cast<PointerData*>(&data); p && p->button == PointerButton::Left) Flip();
    return;
  }
  if (kind == EventKind::Submit) {
    Flip();
    return;
  }
  Selectable::OnEvent(kind, data);
}

}  // namespace engine
