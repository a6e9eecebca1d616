/*
 * Stands between scripts and a list scroller: commands go out to the scroller, and the scroller
 * calls back for cell count, size and views. InitScroller makes this object the data source, which
 * RefreshScroller relies on and does not repeat. A requested view is activated, then handed to the
 * script's fill callback.
 */
#include "ui/lists/ScrollerController.h"

#include "engine/Node.h"
#include "engine/scroller/ListScroller.h"
#include "ui/lists/CellView.h"
#include "ui/lists/ListNodes.h"

namespace hostui {

engine::ListScroller* ScrollerController::scroller() {
  engine::ListScroller* s = myScroller.Get(*this);
  if (!s) LogRefusal("ScrollerController", node(), "no myScroller");
  return s;
}

CellView* ScrollerController::cellTemplate() {
  CellView* v = cellView.Get(*this);
  if (!v) LogRefusal("ScrollerController", node(), "no cellView");
  return v;
}

void ScrollerController::InitScroller(int count) {
  // Stored before the reload, since GetNumberOfCells answers with it.
  cellCount = count;
  engine::ListScroller* s = scroller();
  if (!s) return;
  s->SetDataSource(this);
  s->ReloadData(0);
}

void ScrollerController::RefreshScroller(int count, float scrollPositionFactor) {
  cellCount = count;
  if (engine::ListScroller* s = scroller()) s->ReloadData(scrollPositionFactor);
}

void ScrollerController::ClearAll() {
  if (engine::ListScroller* s = scroller()) s->ClearAll();
}
void ScrollerController::ClearActive() {
  if (engine::ListScroller* s = scroller()) s->ClearActive();
}
void ScrollerController::ClearRecycled() {
  if (engine::ListScroller* s = scroller()) s->ClearRecycled();
}
void ScrollerController::ToggleLoop() {
  if (engine::ListScroller* s = scroller()) s->ToggleLoop();
}

// The last argument has no effect; every jump uses the Closest loop direction.
void ScrollerController::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool /*flag*/) {
  if (engine::ListScroller* s = scroller())
    s->JumpToDataIndex(dataIndex, scrollerOffset, cellOffset, true, 0, 0, nullptr,
                       engine::ListScroller::LoopJumpDirection::Closest);
}

// With no scroller the callback is not stored either. A later call replaces the earlier callback.
void ScrollerController::AddRycycleAction(const script::Lang_Action_Engine_Transform& recycle) {
  engine::ListScroller* s = scroller();
  if (!s) return;
  engine::Handle<ScrollerController> self(this);
  s->cellViewWillRecycle = [self](engine::ListCellView* view) {
    if (ScrollerController* c = self.get()) c->OnRecycle(view);
  };
  recycleAction_ = recycle;
}

void ScrollerController::OnRecycle(engine::ListCellView* view) {
  if (recycleAction_ && view) recycleAction_(view->transform());
}

int ScrollerController::GetNumberOfCells(engine::ListScroller&) { return cellCount; }

float ScrollerController::GetCellViewSize(engine::ListScroller&, int) {
  CellView* tpl = cellTemplate();
  if (!tpl) return 0;
  return returnHigh ? tpl->GetCellHigh() : tpl->GetCellWidth();
}

engine::ListCellView* ScrollerController::GetCellView(engine::ListScroller& scroller, int dataIndex, int cellIndex) {
  CellView* tpl = cellTemplate();
  if (!tpl) return nullptr;
  auto* view = dynamic_cast<CellView*>(scroller.GetCellView(tpl));
  // The scroller returns its general view kind; one that is not a CellView is turned down, and the
  // scroller gets null.
  if (!view) return nullptr;
  tempcell = view;
  view->node()->SetActive(true);
  if (handle_) handle_(view->transform(), dataIndex, cellIndex);
  // Read back through the handle because the fill callback is outside code that may have destroyed
  // the view.
  return tempcell.get();
}

}  // namespace hostui
