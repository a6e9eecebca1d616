#pragma once
// InputField: an editable text with a text child (the label it writes) and a placeholder
// child (shown while the text is empty). Typing reaches it through Type (tests, and the event
// system with the input stand-in's typed text while the field is selected and editing): each UTF-16 unit passes the validator (a 0 answer refuses it), the character
// limit (in UTF-16 units, 0 = none) and the line type (a line break ends a single-line edit).
// onValueChanged follows each change, onEndEdit the end of an edit. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/NodeRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable {
 public:
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
  // (text so far, insertion index in UTF-16 units, unit) -> the unit to insert, 0 refuses.
  using CharValidator = std::function<char16_t(std::string, int, char16_t)>;

  ComponentRef<Text> textComponent;
  ComponentRef<Graphic> placeholder;
  LineType lineType = LineType::SingleLine;
  CharValidator onValidateInput;
  UiEvent<std::string> onValueChanged{this};
  UiEvent<std::string> onEndEdit{this};

  const std::string& text() const { return text_; }
  // Cut to the limit; the label and placeholder follow; onValueChanged when it changed.
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  int characterLimit() const { return limit_; }
  void SetCharacterLimit(int limit);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit: onEndEdit with the text.
  void DeactivateInputField();
  // Types UTF-8 text at the end, as the keyboard would; focuses the field first.
  void Type(std::string_view utf8);

  EventMask HandledEvents() const override;
  void OnEvent(EventKind kind, EventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(std::string text, bool notify);
  void Show();

  std::string text_;
  int limit_ = 0;
  bool focused_ = false;
};

}  // namespace engine
