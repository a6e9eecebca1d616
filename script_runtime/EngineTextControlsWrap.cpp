// Engine.UI's InputField and Dropdown.

#include <stdexcept>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/RowCallback.h"
#include "script_runtime/UiEventBinding.h"

namespace script {
namespace {

using engine::Dropdown;
using engine::DropdownOptionList;
using engine::InputField;
using List = std::shared_ptr<DropdownOptionList>;
using Validator = RowCallback<19, char16_t(std::string, int, char16_t)>;

// Binds the text input and drop-down controls, with free functions where a plain member pointer
// won't do. Those functions turn an enum into an int and back, wrap the validation callback,
// resolve references to other nodes and refresh the shown caption after a change. Each register
// function first declares the event type its control hands out, then the class with Selectable as
// its base. Changes reach scripts through the event getters, and the WithoutNotify methods are
// bound beside the ordinary setters.
Validator GetValidator(InputField* f) { return Validator(f->onValidateInput); }
// The script's function arrives wrapped in a Validator, whose signature takes a string, an int and
// a char16_t and returns a char16_t. The wrapper is moved into the field, so the field then holds
// the callback.
void SetValidator(InputField* f, Validator v) { f->onValidateInput = std::move(v); }
std::string GetText(InputField* f) { return f->text(); }
void SetText(InputField* f, std::string t) { f->SetText(std::move(t)); }
void SetTextQuietly(InputField* f, std::string t) { f->SetTextWithoutNotify(std::move(t)); }
int GetLineType(InputField* f) { return static_cast<int>(f->lineType); }
// The range is checked before the cast, because static_cast would turn a number with no matching
// line type into an enum value without complaint. So 2 is stored, while 3 or -1 throws and leaves
// the field's line type as it was.
void SetLineType(InputField* f, int v) {
  if (v < 0 || v > 2) throw std::invalid_argument("line type must be 0, 1 or 2");
  f->lineType = static_cast<InputField::LineType>(v);
}

// The stored reference is resolved with the dropdown itself as context, so d is dereferenced and
// must not be null. The caption image and the template are read in the same way.
engine::Text* GetCaption(Dropdown* d) { return d->captionText.Get(*d); }
// The new target is stored before the refresh; in the opposite order the refresh would still work
// with the old caption.
void SetCaption(Dropdown* d, engine::Text* t) {
  d->captionText.Set(t);
  d->RefreshShownValue();
}
engine::Image* GetCaptionImage(Dropdown* d) { return d->captionImage.Get(*d); }
void SetCaptionImage(Dropdown* d, engine::Image* i) {
  d->captionImage.Set(i);
  d->RefreshShownValue();
}
engine::Node* GetTemplate(Dropdown* d) { return d->templateNode.Get(*d); }
// Stores the reference and stops there: unlike the two caption setters, it doesn't call
// RefreshShownValue.
void SetTemplate(Dropdown* d, engine::Node* n) { d->templateNode.Set(n); }
// The result is a shared_ptr, so a list that a script still holds stays alive even after the
// dropdown has been given another one.
List GetOptions(Dropdown* d) { return d->options(); }
void SetOptions(Dropdown* d, List l) { d->SetOptions(std::move(l)); }
void AddTexts(Dropdown* d, std::vector<std::string> texts) { d->AddOptions(texts); }
// A null list is skipped and adds nothing; the test has to come before *l, which needs a real
// list.
void AddList(Dropdown* d, List l) {
  if (l) d->AddOptions(*l);
}

}  // namespace

void RegisterEngineInputField(Binder& b) {
  // One declaration serves both onValueChanged and onEndEdit, since each hands out a
  // UiEvent<std::string>.
  UiEventSurface<std::string>::Declare(b, "UiEvent_string");
  // The class builder is kept in a variable because RefProperty is a free function that takes it
  // as an argument and so can't be part of the call chain.
  auto cls = b.BeginClass<InputField, engine::Selectable>("InputField");
  RefProperty<InputField, engine::Text, &InputField::textComponent>(cls, "textComponent");
  RefProperty<InputField, engine::Graphic, &InputField::placeholder>(cls, "placeholder");
  cls.Property("text", &GetText, &SetText)
      .Method("SetTextWithoutNotify", &SetTextQuietly)
      .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
      .Property("lineType", &GetLineType, &SetLineType)
      .Property("onValidateInput", &GetValidator, &SetValidator)
      .Getter("isFocused", &InputField::isFocused)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField)
      .Method("Type", &InputField::Type)
      .Getter("onValueChanged", &EventOf<InputField, engine::UiEvent<std::string>, &InputField::onValueChanged>)
      .Getter("onEndEdit", &EventOf<InputField, engine::UiEvent<std::string>, &InputField::onEndEdit>);
}

void RegisterEngineDropdown(Binder& b) {
  UiEventSurface<int>::Declare(b, "UiEvent_int");
  // AddOptions is bound twice under one name, and the argument's type tells the two apart: a
  // vector of strings goes to AddTexts, a shared option list to AddList. Both must keep distinct
  // parameter types.
  b.BeginClass<Dropdown, engine::Selectable>("Dropdown")
      .Property("value", &Dropdown::value, &Dropdown::SetValue)
      .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
      .Property("options", &GetOptions, &SetOptions)
      .Method("AddOptions", &AddTexts)
      .Method("AddOptions", &AddList)
      .Method("ClearOptions", &Dropdown::ClearOptions)
      .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
      .Method("Show", &Dropdown::Show)
      .Method("Hide", &Dropdown::Hide)
      .Getter("isExpanded", &Dropdown::IsExpanded)
      .Property("captionText", &GetCaption, &SetCaption)
      .Property("captionImage", &GetCaptionImage, &SetCaptionImage)
      .Property("template", &GetTemplate, &SetTemplate)
      .Getter("onValueChanged", &EventOf<Dropdown, engine::UiEvent<int>, &Dropdown::onValueChanged>);
}

}  // namespace script
