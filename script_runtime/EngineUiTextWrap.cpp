// Engine.UI.Text: the UI text graphic.

#include "engine/Asset.h"
#include "engine/ui/Text.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::Text;

std::string GetText(Text* t) { return t->text(); }
void SetText(Text* t, std::optional<std::string> s) { t->SetText(s.value_or(std::string())); }
void SetFont(Text* t, engine::Font* f) { t->SetFont(engine::Asset::SharedFrom(f)); }

}  // namespace

void RegisterEngineUiText(Binder& b) {
  b.BeginClass<Text, engine::MaskedGraphic>("Text")
      .Property("text", &GetText, &SetText)
      .Property("font", &Text::font, &SetFont)
      .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
      .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
      .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
      .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
      .Property("alignment", &Text::alignment, &Text::SetAlignment)
      .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
      .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow)
      .Getter("pixelsPerUnit", &Text::pixelsPerUnit)
      .Getter("preferredWidth", &Text::preferredWidth)
      .Getter("preferredHeight", &Text::preferredHeight)
      .Method("FontTextureChanged", &Text::FontTextureChanged);
}

}  // namespace script
