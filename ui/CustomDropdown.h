#pragma once
// CustomDropdown: a dropdown whose opened list scrolls so the selected entry comes to the top
// and shows that entry's label in `textHighlightedColor`; scripts set its options from texts,
// the list template's size and the opened list's sorting. Main thread only.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Dropdown.h"

namespace hostui {

class CustomDropdown : public engine::Dropdown {
 public:
  engine::Color32 textHighlightedColor{255, 255, 255, 255};

  // One text option per string, the caption the first; the value is kept. An empty list
  // clears the options and keeps the caption.
  void UpdateDropdownView(const std::vector<std::string>& texts);
  void SetTempleteRect(engine::Vector2 size);
  // The opened list's canvas: layer by name and the order (3000 for 0 or less); nothing while
  // the list is closed.
  void SetCanvasSoringOrder(const std::string& layerName, int order);
  void SetHighlightedColor(engine::Color32 c) { textHighlightedColor = c; }
  void Show() override;
};

}  // namespace hostui
