/*
 * Installs three callbacks on an input field: one replaces matching units as they are typed, the
 * other two copy the text into the mirror texts. Awake fills the pattern list before it hooks the
 * field, and Start tries the hook again.
 */
#include "ui/InputEmojiFilter.h"

#include "engine/Node.h"
#include "engine/Utf8.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace hostui {

void InputEmojiFilter::Awake() {
  // Units are checked one at a time, so each half of a surrogate pair has to match by itself.
  patterns_.Add("\\p{Cs}");
  patterns_.Add("[\\u2702-\\u27B0]");
  Hook();
}

// Once per field: the template's field may be set only after the node was made.
void InputEmojiFilter::Hook() {
  engine::InputField* field = input.Get(*this);
  if (!field || hooked_.get() == field) return;
  hooked_ = field;
  // The callbacks hold a handle, not a raw pointer: once the component is gone, typed units pass
  // unchanged and the mirrors are left alone.
  engine::Handle<InputEmojiFilter> self(this);
  field->onValidateInput = [self](std::string text, int index, char16_t unit) -> char16_t {
    const InputEmojiFilter* f = self.get();
    return f ? f->MyOnValidateInput(text, index, unit) : unit;
  };
  field->onEndEdit.AddListener([self](const std::string& text) {
    if (InputEmojiFilter* f = self.get())
      if (engine::Text* t = f->tex.Get(*f)) t->SetText(text);
  });
  field->onValueChanged.AddListener([self](const std::string& text) {
    if (InputEmojiFilter* f = self.get())
      if (engine::Text* t = f->tex1.Get(*f)) t->SetText(text);
  });
}

void InputEmojiFilter::AddPatterns(const std::string& pattern) { patterns_.Add(pattern); }

void InputEmojiFilter::ClearPatterns(const std::string&) { patterns_.Clear(); }

bool InputEmojiFilter::BEmoji(const std::string& text) const {
  if (patterns_.empty()) return false;
  // Converted so that the patterns see the same kind of units as the typing hook: U+1F600 becomes
  // D83D DE00.
  const std::u16string units = engine::Utf8ToUtf16(text);
  return patterns_.Matches(units.data(), units.size());
}

char16_t InputEmojiFilter::MyOnValidateInput(const std::string&, int, char16_t addedChar) const {
  if (patterns_.empty()) return addedChar;
  return patterns_.Matches(&addedChar, 1) ? replaceChar : addedChar;
}

void EmojiFilter::OnInputChange() {
  engine::InputField* field = input.Get(*this);
  if (!field) return;
  engine::Node* child = field->node()->FindChild("Text");
  if (!child) return;
  if (engine::Text* t = child->GetComponent<engine::Text>()) t->SetText(field->text());
}

}  // namespace hostui
