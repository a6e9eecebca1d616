#pragma once
// ScrollViewDragEx: a scroll view that follows a drag only while the pointer is over one of
// its own active graphics (its node's or a descendant's); over anything else, such as a panel
// on top, the drag step is dropped. Drag start and end are not filtered. Main thread only.

#include "engine/ui/ScrollView.h"

namespace hostui {

class ScrollViewDragEx : public engine::ScrollView {
 protected:
  void OnDrag(engine::PointerData& p) override;
};

}  // namespace hostui
