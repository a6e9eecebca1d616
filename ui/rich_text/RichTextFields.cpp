/*
 * Publishes the rich text's settings to the engine's reflection under string names, pairing each
 * name with a getter and a setter, so a value written by name goes through the component's own
 * setters rather than straight into a field. Most entries bind the members directly; small lambdas
 * step in where the stored type differs from the published one, as with the font, the outline
 * colour and the enums.
 */
#include "ui/rich_text/RichTextFields.h"

#include <algorithm>

#include "engine/Reflection.h"
#include "ui/rich_text/RichText.h"

namespace hostui {

void DeclareRichTextFields() {
  using engine::Font;
  using T = RichText;
  engine::Reflection::Declare<RichTextAssetIdentify>("RichTextAssetIdentify");
  // A null font clears the current one; any other pointer is turned into a shared owner first,
  // because the setter takes shared ownership. The enum numbers are clamped before the cast, so an
  // alignment of 12 arrives as 8 and -1 as 0, and the setters get no value outside 0 to 8.
  engine::Reflection::Declare<RichText>("RichText")
      .Property("text", &T::text, [](T& t, const std::string& s) { t.SetText(s); })
      .Property("font", &T::font, [](T& t, Font* f) { t.SetFont(f ? engine::Asset::SharedFrom(f) : nullptr); })
      .Property("fontSize", &T::fontSize, &T::SetFontSize)
      .Property("lineHeght", &T::lineHeght, &T::SetLineHeght)
      .Property("lineSpacing", &T::lineSpacing, &T::SetLineSpacing)
      .Property("offCharX", &T::offCharX, &T::SetOffCharX)
      .Property("maxChars", &T::maxChars, &T::SetMaxChars)
      .Property("isCustomWidthToNewLine", &T::isCustomWidthToNewLine, &T::SetIsCustomWidthToNewLine)
      .Property("customWidthToNewLine", &T::customWidthToNewLine, &T::SetCustomWidthToNewLine)
      .Property("isNeedOutLine", &T::isNeedOutLine, &T::SetIsNeedOutLine)
      .Property("outLineColor", [](const T& t) { return engine::Color(t.outLineColor()); },
                [](T& t, engine::Color c) { t.SetOutLineColor(engine::Color32(c)); })
      .Property("color", &T::tColor, &T::SetTColor)
      .Property("isAutoAdaptiveWidthHeight", &T::isAutoAdaptiveWidthHeight, &T::SetIsAutoAdaptiveWidthHeight)
      .Property("enableRichText", &T::enableRichText, &T::SetEnableRichText)
      // Enums are numbers held to their range.
      .Property("horizontalOverflow", [](const T& t) { return int(t.horizontalOverflow()); },
                [](T& t, int v) { t.SetHorizontalOverflow(engine::HorizontalWrapMode(std::clamp(v, 0, 1))); })
      .Property("verticalOverflow", [](const T& t) { return int(t.verticalOverflow()); },
                [](T& t, int v) { t.SetVerticalOverflow(engine::VerticalWrapMode(std::clamp(v, 0, 1))); })
      .Property("alignment", [](const T& t) { return int(t.alignment()); },
                [](T& t, int v) { t.SetAlignment(engine::TextAnchor(std::clamp(v, 0, 8))); });
}

}  // namespace hostui
