#pragma once
// Toggle: an on/off control; a left click or submit flips it (a toggle of a group that does
// not allow switching off stays on). `graphic` (the check mark) is shown while it is on.
// onValueChanged carries the new state. Main thread only.

#include "engine/ui/NodeRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
 public:
  ComponentRef<Graphic> graphic;
  UiEvent<bool> onValueChanged{this};

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_.get(); }
  // Leaves the old group, joins the new one (which may switch the others off).
  void SetGroup(ToggleGroup* group);

  EventMask HandledEvents() const override;
  void OnEvent(EventKind kind, EventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool on, bool notify);
  void Flip();
  void ShowGraphic();

  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

}  // namespace engine
