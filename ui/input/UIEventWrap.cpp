// Tebrix_UIEvent (UIEvent to scripts): New and the static registrations, settings and look-ups.

#include "engine/ui/RectTransform.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"
#include "ui/input/UIEvent.h"

namespace hostcore {

// Scripts find each function by its quoted name, so a C++ method can be renamed without touching
// them, while a changed string breaks the scripts that use it. Guarded is not bound here, so
// scripts cannot reach it through this class.
void Tebrix_Tebrix_UIEventWrap::Register(script::Binder& b) {
  using hostui::UIEvent;
  // Apart from New, the entries are plain statics: a script passes the node as the first argument
  // instead of calling on an object, and TableKey takes just the number.
  b.BeginClass<UIEvent>("Tebrix_UIEvent")
      .RawStatic("New", &NewInstance<UIEvent>)
      .Static("BtnInteractable", &UIEvent::BtnInteractable)
      .Static("GetChildTrans", &UIEvent::GetChildTrans)
      .Static("TableKey", &UIEvent::TableKey)
      .Static("AddScrollRectOnValueChange", &UIEvent::AddScrollRectOnValueChange)
      .Static("AddToggleValueChange", &UIEvent::AddToggleValueChange)
      .Static("AddScrollBarOnValueChange", &UIEvent::AddScrollBarOnValueChange)
      .Static("AddSliderOnValueChange", &UIEvent::AddSliderOnValueChange)
      .Static("AddInputFieldOnValueChange", &UIEvent::AddInputFieldOnValueChange)
      .Static("AddInputFieldOnEndEdit", &UIEvent::AddInputFieldOnEndEdit)
      .Static("AddDropdownValueChange", &UIEvent::AddDropdownValueChange)
      .Static("SetVerticalLayoutGroupSpacing", &UIEvent::SetVerticalLayoutGroupSpacing)
      .Static("SetHorizontalLayoutGroupSpacing", &UIEvent::SetHorizontalLayoutGroupSpacing)
      .Static("SetScrollRectVerticalNormalizedPosition", &UIEvent::SetScrollRectVerticalNormalizedPosition)
      .Static("SetScrollRectHorizontalNormalizedPosition", &UIEvent::SetScrollRectHorizontalNormalizedPosition);
}

}  // namespace hostcore
