/*
 * Adds option refilling, scrolling to the selection and highlighting to the engine's dropdown. The
 * parts of the dropdown are found by node name under the template and the opened list, and a
 * missing part mostly just skips its step. Sorting works on the opened list, so it has to be set
 * again after Show, while the template size is set before it.
 */
#include "ui/CustomDropdown.h"

#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hostui {

void CustomDropdown::UpdateDropdownView(const std::vector<std::string>& texts) {
  // Value and caption are read before ClearOptions, since both are written back afterwards.
  const int kept = value();
  std::string caption;
  const engine::Text* shown = captionText.Get(*this);
  if (shown) caption = shown->text();
  ClearOptions();
  if (texts.empty()) {
    if (engine::Text* t = captionText.Get(*this)) t->SetText(caption);
    return;
  }
  AddOptions(texts);
  // Restoring the old selection is no change by the user, so listeners are not told.
  SetValueWithoutNotify(kept);
  if (engine::Text* t = captionText.Get(*this)) t->SetText(texts.front());
}

void CustomDropdown::SetTempleteRect(engine::Vector2 size) {
  engine::Node* tpl = node()->FindChild("Template");
  if (!tpl) return;
  if (auto* rt = tpl->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(size);
}

void CustomDropdown::SetCanvasSoringOrder(const std::string& layerName, int order) {
  engine::Node* open = node()->FindChild("Dropdown List");
  if (!open) return;
  engine::Canvas* canvas = open->GetComponent<engine::Canvas>();
  if (!canvas) return;
  canvas->SetSortingLayerName(layerName);
  canvas->SetSortingOrder(order <= 0 ? 3000 : order);
}

void CustomDropdown::Show() {
  // The template entry is consumed by opening: its height is read from the template first.
  float entryHeight = 0;
  if (engine::Node* tpl = templateNode.Get(*this))
    if (engine::Node* entry = tpl->FindChild("Viewport/Content/Item"))
      if (auto* rt = entry->GetComponent<engine::RectTransform>()) entryHeight = rt->rect().height;
  engine::Dropdown::Show();
  if (options()->items.empty()) return;
  engine::Node* list = this->list();
  engine::Node* content = list ? list->FindChild("Viewport/Content") : nullptr;
  if (!content) return;
  auto* contentRect = content->GetComponent<engine::RectTransform>();
  const float contentHeight = contentRect ? contentRect->rect().height : 0;
  // The content moves up by the height of the entries above the selected one, at most by its own
  // height: entries 40 high and value 3 give 120, cut to 100 if the content is 100 high. Without a
  // template entry the height is 0 and nothing moves.
  float up = entryHeight * static_cast<float>(value());
  if (up >= contentHeight) up = contentHeight;
  if (contentRect) contentRect->SetAnchoredPosition(contentRect->anchoredPosition() + engine::Vector2{0, up});
  for (engine::Node* entry : content->children()) {
    if (!entry->activeSelf()) continue;
    engine::Toggle* toggle = entry->GetComponent<engine::Toggle>();
    if (!toggle || !toggle->isOn()) continue;
    if (engine::Node* label = entry->FindChild("Item Label"))
      if (engine::Text* t = label->GetComponent<engine::Text>()) t->SetColor(engine::Color(textHighlightedColor));
  }
}

}  // namespace hostui
