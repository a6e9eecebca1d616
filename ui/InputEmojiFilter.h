#pragma once
// InputEmojiFilter: keeps emoji out of an input field. Each typed UTF-16 unit is checked
// against regular expressions (by default every surrogate and the dingbats U+2702..U+27B0); a
// match becomes `replaceChar`, whose 0 makes the field insert nothing. The field's text is
// mirrored into `tex1` on every change and into `tex` when editing ends.
// EmojiFilter copies the field's text into its child "Text"; it filters nothing.
// Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "engine/ui/NodeRef.h"
#include "ui/UnitPatterns.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace hostui {

class InputEmojiFilter : public engine::Behaviour {
 public:
  engine::ComponentRef<engine::InputField> input;
  engine::ComponentRef<engine::Text> tex;
  engine::ComponentRef<engine::Text> tex1;
  char16_t replaceChar = 0;
  std::string lastStr;

  void AddPatterns(const std::string& pattern);
  void ClearPatterns(const std::string& ignored);
  // Whether a pattern matches somewhere in the UTF-8 text.
  bool BEmoji(const std::string& text) const;
  // The field's per-unit hook.
  char16_t MyOnValidateInput(const std::string& text, int charIndex, char16_t addedChar) const;
  const UnitPatterns& patterns() const { return patterns_; }

 protected:
  void Awake() override;
  void Start() override { Hook(); }

 private:
  void Hook();

  UnitPatterns patterns_;
  engine::Handle<engine::InputField> hooked_;
};

class EmojiFilter : public engine::Behaviour {
 public:
  engine::ComponentRef<engine::InputField> input;
  void OnInputChange();
};

}  // namespace hostui
