#pragma once
// NonBreakingSpaceTextComponent: keeps the UI text on its node free of U+0020 by turning every
// space into U+00A0 whenever the text's geometry is marked, so lines never wrap at a space.
// Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Text;
}

namespace hostui {

class NonBreakingSpaceTextComponent : public engine::Behaviour {
 public:
  static constexpr const char* no_breaking_space = "\u00A0";

  engine::Text* text() const { return text_.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void TextChanged();

  engine::Handle<engine::Text> text_;
  engine::Graphic::CallbackId listener_ = 0;
};

}  // namespace hostui
