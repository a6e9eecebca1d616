/*
 * Hooks the text's dirty-vertices callback and rewrites the string there, so text set later is
 * converted too. OnDestroy removes the callback by its id.
 */
#include "ui/NonBreakingSpaceTextComponent.h"

#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace hostui {

void NonBreakingSpaceTextComponent::Awake() {
  engine::Text* t = node()->GetComponent<engine::Text>();
  text_ = t;
  if (!t) return;
  engine::Handle<NonBreakingSpaceTextComponent> self(this);
  listener_ = t->AddDirtyVerticesCallback([self] {
    if (NonBreakingSpaceTextComponent* c = self.get()) c->TextChanged();
  });
  // Converts the text that was present before the callback was added.
  TextChanged();
}

void NonBreakingSpaceTextComponent::OnDestroy() {
  if (engine::Text* t = text_.get(); t && listener_) t->RemoveDirtyCallback(listener_);
  listener_ = 0;
}

void NonBreakingSpaceTextComponent::TextChanged() {
  engine::Text* t = text_.get();
  // Also ends the recursion if SetText below triggers the callback again, since the new text has
  // no U+0020 left.
  if (!t || t->text().find(' ') == std::string::npos) return;
  std::string s = t->text();
  std::string out;
  out.reserve(s.size() + 8);
  for (char c : s) {
    if (c == ' ') out += no_breaking_space;
    else out += c;
  }
  t->SetText(std::move(out));
}

}  // namespace hostui
