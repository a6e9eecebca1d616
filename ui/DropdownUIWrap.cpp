// Tebrix_DropdownUI (seen by scripts as DropdownUI through the alias table): the four static
// helpers and a constructor. A text or picture list may be nil.

#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/DropdownUI.h"

namespace hostcore {

void Tebrix_Tebrix_DropdownUIWrap::Register(script::Binder& b) {
  using hostui::DropdownUI;
  b.BeginClass<DropdownUI>("Tebrix_DropdownUI")
      .Ctor<>()
      .Static("DropdownEnabled", &DropdownUI::DropdownEnabled)
      .Static("SetDropdown", &DropdownUI::SetDropdown)
      .Static("AddDropdownOnValueChange", &DropdownUI::AddDropdownOnValueChange)
      .Static("SetCurrentNode", &DropdownUI::SetCurrentNode);
}

}  // namespace hostcore
