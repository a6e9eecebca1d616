#pragma once
// ListCellView: the base of the views a ListScroller shows. The scroller stamps each view it
// places with its data index and cell index; views of one template identifier are recycled
// together and handed out again by ListScroller::GetCellView. Main thread only.

#include <string>

#include "engine/Behaviour.h"

namespace engine {

class ListCellView : public Behaviour {
 public:
  // Views of the same identifier share one recycled pool (empty: the template node's name).
  std::string cellIdentifier;
  int dataIndex = 0;
  int cellIndex = 0;
  // Shown by the scroller; false once recycled.
  bool active = false;

  // Called by ListScroller::RefreshActiveCellViews; a view redraws its data here.
  virtual void RefreshCellView() {}
};

}  // namespace engine
