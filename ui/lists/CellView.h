#pragma once
// CellView: the cell view ScrollerController hands out; it reports the size of its rect.
// Main thread only.

#include "engine/scroller/ListCellView.h"
#include "engine/ui/RectTransform.h"

namespace hostui {

class CellView : public engine::ListCellView {
 public:
  float GetCellWidth() const { return Rect() ? Rect()->sizeDelta().x : 0; }
  float GetCellHigh() const { return Rect() ? Rect()->sizeDelta().y : 0; }

 private:
  const engine::RectTransform* Rect() const { return dynamic_cast<const engine::RectTransform*>(transform()); }
};

}  // namespace hostui
