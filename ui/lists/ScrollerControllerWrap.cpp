// ScrollerController: a component class and the data source of its list scroller; its cell
// views reach scripts as the scroller's cell-view kind.

#include "engine/scroller/ListScroller.h"
#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/lists/CellView.h"
#include "ui/lists/ScrollerController.h"

namespace hostcore {
namespace {

using hostui::ScrollerController;

// Reads the reference directly, so a script can test for an unset scroller without the refusal
// line that scroller() logs.
engine::ListScroller* Scroller(ScrollerController* c) { return c->myScroller.Get(*c); }
void SetScroller(ScrollerController* c, engine::ListScroller* s) { c->myScroller.Set(s); }
engine::ListCellView* Template(ScrollerController* c) { return c->cellView.Get(*c); }
// Scripts pass the general cell-view kind, but the component needs a CellView. Any other kind
// casts to null and so clears the template, after which size requests answer 0 and view requests
// null.
void SetTemplate(ScrollerController* c, engine::ListCellView* v) {
  c->cellView.Set(dynamic_cast<hostui::CellView*>(v));
}
// The data source methods take the scroller by reference, so these three wrappers catch a null
// from a script before it is dereferenced. The count needs no scroller and is still given, while
// the size falls back to 0 and the view to null.
int Count(ScrollerController* c, engine::ListScroller* s) { return s ? c->GetNumberOfCells(*s) : c->cellCount; }
float Size(ScrollerController* c, engine::ListScroller* s, int dataIndex) {
  return s ? c->GetCellViewSize(*s, dataIndex) : 0;
}
engine::ListCellView* View(ScrollerController* c, engine::ListScroller* s, int dataIndex, int cellIndex) {
  return s ? c->GetCellView(*s, dataIndex, cellIndex) : nullptr;
}

}  // namespace

// The data source calls are bound through the wrappers above, the commands directly to the
// members. A script calling GetCellView gets the full effect of a scroller's request, including
// the activation and the fill callback.
void Tebrix_ScrollerControllerWrap::Register(script::Binder& b) {
  b.BeginClass<ScrollerController, engine::Behaviour>("ScrollerController")
      .Method("InitScroller", &ScrollerController::InitScroller)
      .Method("RefreshScroller", &ScrollerController::RefreshScroller)
      .Method("ClearAll", &ScrollerController::ClearAll)
      .Method("ClearActive", &ScrollerController::ClearActive)
      .Method("ClearRecycled", &ScrollerController::ClearRecycled)
      .Method("ToggleLoop", &ScrollerController::ToggleLoop)
      .Method("JumpToDataIndex", &ScrollerController::JumpToDataIndex)
      .Method("AddChangeItemListener", &ScrollerController::AddChangeItemListener)
      .Method("AddRycycleAction", &ScrollerController::AddRycycleAction)
      .Method("GetNumberOfCells", &Count)
      .Method("GetCellViewSize", &Size)
      .Method("GetCellView", &View)
      .Property("myScroller", &Scroller, &SetScroller)
      .Property("cellView", &Template, &SetTemplate)
      .Field("returnHigh", &ScrollerController::returnHigh);
}

}  // namespace hostcore
