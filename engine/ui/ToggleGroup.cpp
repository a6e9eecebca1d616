/*
 * Holds toggles by handle and keeps them exclusive: a toggle reports when it goes on and asks
 * before it goes off. Loops that switch toggles walk the copy made by toggles(), so a callback
 * that changes the list does not disturb them.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const auto& h : toggles_)
    if (Toggle* t = h.get()) out.push_back(t);
  return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
  for (const auto& h : toggles_)
    if (h.get() == toggle) return;
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Handle<Toggle>& h) { return !h || h.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  for (Toggle* t : toggles())
    if (t != toggle && t->isOn()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allowed = allowSwitchOff;
  // Switching off is allowed for the duration, or MaySwitchOff would refuse the last toggle still
  // on in an active group.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  allowSwitchOff = allowed;
}

bool ToggleGroup::MaySwitchOff(const Toggle* toggle) const {
  // An inactive group holds no toggle on.
  if (allowSwitchOff || !isActiveAndEnabled()) return true;
  for (Toggle* t : ActiveToggles())
    if (t != toggle) return true;
  return false;
}

}  // namespace engine
