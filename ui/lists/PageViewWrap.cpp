// PageView: a component class; `OnPageChanged` takes a script function as a row-3 callback.

#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/lists/PageView.h"

namespace hostcore {

void Tebrix_PageViewWrap::Register(script::Binder& b) {
  using hostui::PageView;
  b.BeginClass<PageView, engine::Behaviour>("PageView")
      .Method("AddItemEventListener", &PageView::AddItemEventListener)
      .Method("pageTo", &PageView::pageTo)
      .Method("OnBeginDrag", &PageView::OnBeginDrag)
      .Method("OnEndDrag", &PageView::OnEndDrag)
      .Field("OnPageChanged", &PageView::OnPageChanged)
      .Field("smooting", &PageView::smooting)
      .Field("sensitivity", &PageView::sensitivity);
}

}  // namespace hostcore
