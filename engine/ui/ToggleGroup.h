#pragma once
// ToggleGroup: at most one of its toggles is on; with allowSwitchOff false one stays on once
// any was. Main thread only.

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  // Switches every other toggle of the group off (with notification).
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> toggles() const;
  void SetAllTogglesOff(bool notify = true);
  // Whether `toggle` may be switched off (false for the last one on when switching off is not allowed).
  bool MaySwitchOff(const Toggle* toggle) const;

 private:
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
