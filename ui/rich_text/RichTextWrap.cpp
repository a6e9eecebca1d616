// RichText: the rich-text graphic, seen by scripts as derived from Engine.UI.MaskedGraphic.
// Its own `color` (the default run colour) hides the graphic's; layout values and the drawing
// texture are read only; `onLinkClick` takes a script function, a StringDelegate or nil.

#include "engine/Asset.h"
#include "engine/ui/EventData.h"
#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/rich_text/RichText.h"

namespace hostcore {
namespace {

using hostui::RichText;
using StringDelegate = hostui::RichTextDelegateUtil::StringDelegate;

std::string GetText(RichText* t) { return t->text(); }
// A missing value from the script is taken as empty text, so the setter receives a string either
// way.
void SetText(RichText* t, std::optional<std::string> s) { t->SetText(s.value_or(std::string())); }
// The script side passes a bare pointer, while the component shares ownership of its font, so the
// shared owner is looked up from the asset. Null clears the font, as it does in the reflection
// field of the same name.
void SetFont(RichText* t, engine::Font* f) { t->SetFont(f ? engine::Asset::SharedFrom(f) : nullptr); }
// Returned by value, so a script changes the handler by assigning the property, not by way of what
// it read.
StringDelegate GetLinkClick(RichText* t) { return t->onLinkClick; }
// Replaces the whole delegate, so the handler set before is dropped. It is written straight to the
// member with no setter in between, unlike the text and the font.
void SetLinkClick(RichText* t, StringDelegate d) { t->onLinkClick = std::move(d); }
engine::Texture* MainTexture(RichText* t) { return t->mainTexture(); }
// This and the layout getters after it just pass on the component's answer; the two calculation
// calls are bound separately, for a script to make itself.
float MinWidth(RichText* t) { return t->minWidth(); }
float PreferredWidth(RichText* t) { return t->preferredWidth(); }
float FlexibleWidth(RichText* t) { return t->flexibleWidth(); }
float MinHeight(RichText* t) { return t->minHeight(); }
float PreferredHeight(RichText* t) { return t->preferredHeight(); }
float FlexibleHeight(RichText* t) { return t->flexibleHeight(); }
int LayoutPriority(RichText* t) { return t->layoutPriority(); }
void LayoutHorizontal(RichText* t) { t->CalculateLayoutInputHorizontal(); }
void LayoutVertical(RichText* t) { t->CalculateLayoutInputVertical(); }

}  // namespace

// The quoted names are what scripts use, so they have to stay as spelled, "lineHeght" included; a
// renamed C++ member needs a new pointer here but the same string. The settings carry the same
// names in DeclareRichTextFields, so a rename has to be made in both.
void Tebrix_RichTextWrap::Register(script::Binder& b) {
  // Entries made with Getter have no setter, which is what keeps the texture and layout values
  // read only. "color" is bound to tColor, the default run colour. The overflow modes, the
  // alignment and the outline colour go through in the component's own types here, without the
  // conversions to int and Color that the reflection fields make.
  b.BeginClass<RichText, engine::MaskedGraphic>("RichText")
      .Property("text", &GetText, &SetText)
      .Property("font", &RichText::font, &SetFont)
      .Property("fontSize", &RichText::fontSize, &RichText::SetFontSize)
      .Property("lineHeght", &RichText::lineHeght, &RichText::SetLineHeght)
      .Property("lineSpacing", &RichText::lineSpacing, &RichText::SetLineSpacing)
      .Property("offCharX", &RichText::offCharX, &RichText::SetOffCharX)
      .Property("maxChars", &RichText::maxChars, &RichText::SetMaxChars)
      .Property("color", &RichText::tColor, &RichText::SetTColor)
      .Property("outLineColor", &RichText::outLineColor, &RichText::SetOutLineColor)
      .Property("isNeedOutLine", &RichText::isNeedOutLine, &RichText::SetIsNeedOutLine)
      .Property("isCustomWidthToNewLine", &RichText::isCustomWidthToNewLine, &RichText::SetIsCustomWidthToNewLine)
      .Property("customWidthToNewLine", &RichText::customWidthToNewLine, &RichText::SetCustomWidthToNewLine)
      .Property("isAutoAdaptiveWidthHeight", &RichText::isAutoAdaptiveWidthHeight,
                &RichText::SetIsAutoAdaptiveWidthHeight)
      .Property("horizontalOverflow", &RichText::horizontalOverflow, &RichText::SetHorizontalOverflow)
      .Property("verticalOverflow", &RichText::verticalOverflow, &RichText::SetVerticalOverflow)
      .Property("alignment", &RichText::alignment, &RichText::SetAlignment)
      .Property("enableRichText", &RichText::enableRichText, &RichText::SetEnableRichText)
      .Property("onLinkClick", &GetLinkClick, &SetLinkClick)
      .Getter("mainTexture", &MainTexture)
      .Getter("minWidth", &MinWidth)
      .Getter("preferredWidth", &PreferredWidth)
      .Getter("flexibleWidth", &FlexibleWidth)
      .Getter("minHeight", &MinHeight)
      .Getter("preferredHeight", &PreferredHeight)
      .Getter("flexibleHeight", &FlexibleHeight)
      .Getter("layoutPriority", &LayoutPriority)
      .Method("OnPointerClick", &RichText::OnPointerClick)
      .Method("OnPointerDown", &RichText::OnPointerDown)
      .Method("OnPointerUp", &RichText::OnPointerUp)
      .Method("OnBeginDrag", &RichText::OnBeginDrag)
      .Method("OnEndDrag", &RichText::OnEndDrag)
      .Method("CalculateLayoutInputHorizontal", &LayoutHorizontal)
      .Method("CalculateLayoutInputVertical", &LayoutVertical);
}

}  // namespace hostcore
