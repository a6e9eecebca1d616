#pragma once
// ScrollerController: lets scripts drive a ListScroller without a data source of their own.
// It answers the scroller with `cellCount` cells, all as long as the `cellView` template
// (its height with `returnHigh`, else its width), and hands out the template's views from the
// scroller's recycling, activated and passed to the fill callback. The recycle callback hears
// each view the scroller is about to recycle. Without a scroller or a template it refuses
// with a log line. Main thread only.

#include "engine/Behaviour.h"
#include "engine/scroller/ListDataSource.h"
#include "engine/ui/NodeRef.h"
#include "script_delegates/DelegateTypes.h"

namespace engine {
class ListScroller;
class ListCellView;
}  // namespace engine

namespace hostui {

class CellView;

class ScrollerController : public engine::Behaviour, public engine::ListDataSource {
 public:
  engine::ComponentRef<engine::ListScroller> myScroller;
  engine::ComponentRef<CellView> cellView;
  engine::Handle<CellView> tempcell;
  bool returnHigh = false;
  int cellCount = 0;

  void InitScroller(int count);
  void RefreshScroller(int count, float scrollPositionFactor);
  void ClearAll();
  void ClearActive();
  void ClearRecycled();
  void ToggleLoop();
  void JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool flag);
  void AddChangeItemListener(const script::Lang_Action_Engine_Transform_int_int& fill) { handle_ = fill; }
  void AddRycycleAction(const script::Lang_Action_Engine_Transform& recycle);

  int GetNumberOfCells(engine::ListScroller& scroller) override;
  float GetCellViewSize(engine::ListScroller& scroller, int dataIndex) override;
  engine::ListCellView* GetCellView(engine::ListScroller& scroller, int dataIndex, int cellIndex) override;

  engine::ListScroller* scroller();
  CellView* cellTemplate();

 private:
  void OnRecycle(engine::ListCellView* view);

  script::Lang_Action_Engine_Transform_int_int handle_;
  script::Lang_Action_Engine_Transform recycleAction_;
};

}  // namespace hostui
