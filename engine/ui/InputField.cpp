/*
 * Holds the text of an editable field and keeps its label and placeholder in step. Each change of
 * text goes through Set, which applies the limit, refreshes the display and then notifies. Type
 * adds input at the end while the field is focused, and Deselect, disabling or a line break ends
 * the edit through DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include <string>

#include "engine/Utf8.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
void InputField::Set(std::string text, bool notify) {
  if (limit_ > 0) {
    std::u16string units = Utf8ToUtf16(text);
    if (static_cast<int>(units.size()) > limit_) {
      units.resize(static_cast<std::size_t>(limit_));
      // A cut between the halves of a pair would leave half a character.
      if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
      text = Utf16ToUtf8(units);
    }
  }
  // Unchanged text still refreshes the label and placeholder, but notifies nobody.
  if (text == text_) {
    Show();
    return;
  }
  text_ = std::move(text);
  Show();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  limit_ = limit < 0 ? 0 : limit;
  // Running the current text through Set again trims it to a smaller limit and notifies only if it
  // got shorter.
  Set(text_, true);
}

void InputField::Show() {
  if (Text* t = textComponent.Get(*this)) t->SetText(text_);
  if (Graphic* p = placeholder.Get(*this)) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (Usable()) focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that ends the edit again returns early.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view utf8) {
  ActivateInputField();
  if (!focused_) return;
  std::u16string units = Utf8ToUtf16(text_);
  bool changed = false;
  bool ended = false;
  const std::u16string typed = Utf8ToUtf16(utf8);
  for (std::size_t i = 0; i < typed.size(); ++i) {
    char16_t unit = typed[i];
    if (unit == u'\n' || unit == u'\r') {
      if (lineType != LineType::MultiLineNewline) {
        ended = true;
        break;
      }
    }
    // A pair goes in whole or not at all: half a character would not survive the limit.
    const bool lead = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < typed.size();
    // With a limit of 5 and 4 units present, a pair needs 6 and typing stops before its first
    // half.
    if (limit_ > 0 && static_cast<int>(units.size()) + (lead ? 2 : 1) > limit_) break;
    if (onValidateInput) {
      unit = onValidateInput(Utf16ToUtf8(units), static_cast<int>(units.size()), unit);
      if (unit == 0) continue;
    }
    units.push_back(unit);
    changed = true;
  }
  if (changed) Set(Utf16ToUtf8(units), true);
  // Comes after Set, so onEndEdit carries the text typed before the line break; what followed the
  // break is dropped.
  if (ended) DeactivateInputField();
}

void InputField::OnEnable() { Show(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

EventMask InputField::HandledEvents() const {
  return Selectable::HandledEvents() | EventBits(EventKind::PointerClick, EventKind::Submit);
}

void InputField::OnEvent(EventKind kind, EventData& data) {
  switch (kind) {
    case EventKind::PointerClick:
    case EventKind::Submit: ActivateInputField(); return;
    case EventKind::Deselect:
      DeactivateInputField();
      break;
    default: break;
  }
  Selectable::OnEvent(kind, data);
}

}  // namespace engine
