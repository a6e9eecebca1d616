// Engine.UI's controls: Selectable, Button, Toggle, ToggleGroup, Slider, Scrollbar, ScrollView
// and the canvas's GraphicRaycaster. Events reach scripts tied to their control.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/UiEventBinding.h"

namespace script {
namespace {

using engine::RectTransform;

// Binds the interactive controls and connects their events to scripts. Button, Toggle, Slider and
// Scrollbar name Selectable as their base, so what is bound on Selectable is shared by them. A
// control with an event first declares the script type for that event's arguments, then exposes
// the event through EventOf. Values with setters are bound as properties, plain data members as
// fields, and links to other UI objects through RefProperty.
void AllOff(engine::ToggleGroup* g) { g->SetAllTogglesOff(); }
void NotifyOn(engine::ToggleGroup* g, engine::Toggle* t) { g->NotifyToggleOn(t); }

}  // namespace

void RegisterEngineSelectable(Binder& b) {
  using engine::Selectable;
  // Two separate entries deal with interaction: the interactable property has a setter, while
  // IsInteractable is a method with its own engine call. Don't treat one as an alias of the other.
  b.BeginClass<Selectable, engine::UiComponent>("Selectable")
      .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
      .Method("IsInteractable", &Selectable::IsInteractable)
      .Method("Select", &Selectable::Select);
}

void RegisterEngineButton(Binder& b) {
  using engine::Button;
  // The empty argument list means that a click carries no value to its listeners.
  UiEventSurface<>::Declare(b, "UiEvent");
  b.BeginClass<Button, engine::Selectable>("Button")
      .Getter("onClick", &EventOf<Button, engine::UiEvent<>, &Button::onClick>)
      .Method("Press", &Button::Press);
}

void RegisterEngineToggle(Binder& b) {
  using engine::Toggle;
  // The bool event type is what the onValueChanged getter below hands out, so the template
  // argument here and the one in EventOf must agree.
  UiEventSurface<bool>::Declare(b, "UiEvent_bool");
  auto cls = b.BeginClass<Toggle, engine::Selectable>("Toggle");
  cls.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
      .Property("group", &Toggle::group, &Toggle::SetGroup)
      .Getter("onValueChanged", &EventOf<Toggle, engine::UiEvent<bool>, &Toggle::onValueChanged>);
  // Takes the builder as an argument, which is why cls is a named variable here and not a
  // temporary as in the Button binding.
  RefProperty<Toggle, engine::Graphic, &Toggle::graphic>(cls, "graphic");
}

void RegisterEngineToggleGroup(Binder& b) {
  using engine::ToggleGroup;
  // allowSwitchOff is bound as a bare field, so assigning it changes the flag and runs no group
  // code; the toggles stay as they are at that moment. The methods below it, by contrast, call
  // into the group.
  b.BeginClass<ToggleGroup, engine::Behaviour>("ToggleGroup")
      .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
      .Method("ActiveToggles", &ToggleGroup::ActiveToggles)
      .Method("SetAllTogglesOff", &AllOff)
      .Method("NotifyToggleOn", &NotifyOn)
      .Method("RegisterToggle", &ToggleGroup::RegisterToggle)
      .Method("UnregisterToggle", &ToggleGroup::UnregisterToggle);
}

void RegisterEngineSlider(Binder& b) {
  using engine::Slider;
  // RegisterEngineScrollbar declares the same float event under the same name, so Declare meets
  // this pair twice when both functions run on one binder. Keep the type and the name identical in
  // the two places.
  UiEventSurface<float>::Declare(b, "UiEvent_float");
  auto cls = b.BeginClass<Slider, engine::Selectable>("Slider");
  // The range, the value and the whole-number switch go through setters, so the slider's own code
  // runs when a script assigns them. direction is a bare field, and writing it runs no such code.
  cls.Property("minValue", &Slider::minValue, &Slider::SetMinValue)
      .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
      .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
      .Property("value", &Slider::value, &Slider::SetValue)
      .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
      .Field("direction", &Slider::direction)
      .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
      .Getter("onValueChanged", &EventOf<Slider, engine::UiEvent<float>, &Slider::onValueChanged>);
  // Both rects are named by member pointer, so the slider's own references are what scripts read
  // and write; a new reference of this kind needs a RefProperty line of its own, outside the
  // chain.
  RefProperty<Slider, RectTransform, &Slider::fillRect>(cls, "fillRect");
  RefProperty<Slider, RectTransform, &Slider::handleRect>(cls, "handleRect");
}

void RegisterEngineScrollbar(Binder& b) {
  using engine::Scrollbar;
  // The same event type and name as in RegisterEngineSlider, because both controls report a single
  // float.
  UiEventSurface<float>::Declare(b, "UiEvent_float");
  auto cls = b.BeginClass<Scrollbar, engine::Selectable>("Scrollbar");
  // value and size have setters, while numberOfSteps and direction are written straight into the
  // scrollbar. A script that changes the step count therefore doesn't cause the value to be set
  // again by that assignment.
  cls.Property("value", &Scrollbar::value, &Scrollbar::SetValue)
      .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
      .Field("numberOfSteps", &Scrollbar::numberOfSteps)
      .Field("direction", &Scrollbar::direction)
      .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify)
      .Getter("onValueChanged", &EventOf<Scrollbar, engine::UiEvent<float>, &Scrollbar::onValueChanged>);
  RefProperty<Scrollbar, RectTransform, &Scrollbar::handleRect>(cls, "handleRect");
}

void RegisterEngineScrollView(Binder& b) {
  using engine::ScrollView;
  // The event carries one Vector2, so a listener gets both axes in a single call and not one call
  // for each.
  UiEventSurface<engine::Vector2>::Declare(b, "UiEvent_Vector2");
  auto cls = b.BeginClass<ScrollView, engine::UiComponent>("ScrollView");
  // The scrolling settings and velocity are bare fields: a script's write lands in the member
  // directly. The normalized positions go through setters, and the two single-axis forms are there
  // beside the Vector2 one, so a script can move one axis without having to supply the other.
  cls.Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("movementType", &ScrollView::movementType)
      .Field("elasticity", &ScrollView::elasticity)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
      .Field("velocity", &ScrollView::velocity)
      .Property("normalizedPosition", &ScrollView::normalizedPosition, &ScrollView::SetNormalizedPosition)
      .Property("horizontalNormalizedPosition", &ScrollView::horizontalNormalizedPosition,
                &ScrollView::SetHorizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &ScrollView::verticalNormalizedPosition,
                &ScrollView::SetVerticalNormalizedPosition)
      .Method("StopMovement", &ScrollView::StopMovement)
      .Getter("onValueChanged", &EventOf<ScrollView, engine::UiEvent<engine::Vector2>, &ScrollView::onValueChanged>);
  // The four links have different target types: content and viewport are RectTransforms, the other
  // two are Scrollbars. The type argument must match the member, or the line won't compile.
  RefProperty<ScrollView, RectTransform, &ScrollView::content>(cls, "content");
  RefProperty<ScrollView, RectTransform, &ScrollView::viewport>(cls, "viewport");
  RefProperty<ScrollView, engine::Scrollbar, &ScrollView::horizontalScrollbar>(cls, "horizontalScrollbar");
  RefProperty<ScrollView, engine::Scrollbar, &ScrollView::verticalScrollbar>(cls, "verticalScrollbar");
}

void RegisterEngineGraphicRaycaster(Binder& b) {
  using engine::GraphicRaycaster;
  // Raycaster is the base here, not UiComponent or Selectable, so the members bound on those two
  // don't come with this class.
  b.BeginClass<GraphicRaycaster, engine::Raycaster>("GraphicRaycaster")
      .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

}  // namespace script
