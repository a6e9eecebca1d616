// What templates may set on the event system and the controls: their settings, their
// references by path and their stored event calls.

#include <algorithm>

#include "engine/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {
namespace {

// Enums travel as their numbers.
template <class T, class E, E T::*M>
int EnumGet(const T& t) {
  return static_cast<int>(t.*M);
}
// The member pointer is a template argument, so each instantiation is an ordinary function whose
// address can be passed to Property as a setter; EnumGet is its counterpart for reading.
template <class T, class E, E T::*M>
void EnumSet(T& t, int v) {
  t.*M = static_cast<E>(v);
}

// T has to derive from Selectable, since the getter and setter named here are Selectable's.
// Writing goes through SetInteractable, not straight to a member.
template <class T>
void Interactable(Reflection::Builder<T>& b) {
  b.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
}

}  // namespace

// Declares each type under a string name with the members open to templates. Field exposes a data
// member directly, while Property goes through a getter and setter, for values whose setter has
// work to do or whose type needs converting. The strings are separate from the C++ names, so
// renaming a member leaves them alone, but changing a string breaks the templates that use it.
void DeclareControlFields() {
  Reflection::Declare<EventSystem>("EventSystem").Field("dragThreshold", &EventSystem::dragThreshold);
  Reflection::Declare<GraphicRaycaster>("GraphicRaycaster")
      .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
  {
    auto b = Reflection::Declare<Button>("Button");
    Interactable(b);
    // Press is declared as a message, a method reached by name, not as a value to set.
    b.Field("onClick", &Button::onClick).Message("Press", &Button::Press);
  }
  {
    auto b = Reflection::Declare<Toggle>("Toggle");
    Interactable(b);
    // State is written through the setter without notification, so that filling in a template does
    // not look like a user's change to the onValueChanged listeners. The value and text properties
    // below follow the same rule.
    b.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
  }
  Reflection::Declare<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  {
    auto b = Reflection::Declare<Slider>("Slider");
    Interactable(b);
    // Slider::direction is a plain enum member with no setter, so the EnumGet and EnumSet pair
    // carries it as an int.
    b.Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Property("direction", &EnumGet<Slider, Slider::Direction, &Slider::direction>,
                  &EnumSet<Slider, Slider::Direction, &Slider::direction>)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
  }
  {
    auto b = Reflection::Declare<Scrollbar>("Scrollbar");
    Interactable(b);
    b.Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify)
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Property("direction", &EnumGet<Scrollbar, Scrollbar::Direction, &Scrollbar::direction>,
                  &EnumSet<Scrollbar, Scrollbar::Direction, &Scrollbar::direction>)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("onValueChanged", &Scrollbar::onValueChanged);
  }
  {
    auto b = Reflection::Declare<InputField>("InputField");
    Interactable(b);
    // lineType is clamped both ways: a written 7 is stored as 2 and a -1 as 0, and a number put
    // straight into the public member still reads back within 0 to 2. A further line type needs
    // both upper bounds raised.
    b.Property("text", &InputField::text, &InputField::SetTextWithoutNotify)
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Property("lineType", [](const InputField& f) { return std::clamp(static_cast<int>(f.lineType), 0, 2); },
                  [](InputField& f, int v) { f.lineType = static_cast<InputField::LineType>(std::clamp(v, 0, 2)); })
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
  }
  {
    auto b = Reflection::Declare<Dropdown>("Dropdown");
    Interactable(b);
    // The member is templateNode because template is a C++ keyword. The value is clamped as it is
    // written, so a 2 stays 2 only if the dropdown already has three options.
    b.Field("template", &Dropdown::templateNode)
        .Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
        .Field("onValueChanged", &Dropdown::onValueChanged);
  }
  {
    auto b = Reflection::Declare<ScrollView>("ScrollView");
    // ScrollView's members are listed in DeclareScrollViewFields, so a new setting belongs there.
    DeclareScrollViewFields(b);
  }
}

}  // namespace engine
