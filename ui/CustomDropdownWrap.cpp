// CustomDropdown: its view, template, list sorting and highlight setters, Show and the click
// entry point, on the engine dropdown's surface.

#include "engine/ui/EventData.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/CustomDropdown.h"

namespace hostcore {
namespace {

// A click opens the list, as the event system's click does.
void OnPointerClick(hostui::CustomDropdown* d, engine::PointerData* data) {
  engine::PointerData none;
  d->OnEvent(engine::EventKind::PointerClick, data ? *data : none);
}
void Show(hostui::CustomDropdown* d) { d->Show(); }

}  // namespace

void Tebrix_CustomDropdownWrap::Register(script::Binder& b) {
  using hostui::CustomDropdown;
  b.BeginClass<CustomDropdown, engine::Dropdown>("CustomDropdown")
      .Method("UpdateDropdownView", &CustomDropdown::UpdateDropdownView)
      .Method("SetTempleteRect", &CustomDropdown::SetTempleteRect)
      .Method("SetCanvasSoringOrder", &CustomDropdown::SetCanvasSoringOrder)
      .Method("SetHighlightedColor", &CustomDropdown::SetHighlightedColor)
      .Method("Show", &Show)
      .Method("OnPointerClick", &OnPointerClick);
}

}  // namespace hostcore
