#pragma once
// Button: raises onClick on a left click or a submit while it is usable. Main thread only.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent<> onClick{this};

  EventMask HandledEvents() const override;
  void OnEvent(EventKind kind, EventData& data) override;
  // What a click or submit does (raises onClick when usable).
  void Press();
};

}  // namespace engine
