// What node templates may set on the list widgets.

#include "engine/Reflection.h"
#include "ui/lists/BannerMove.h"
#include "ui/lists/CellView.h"
#include "ui/lists/ListFields.h"
#include "ui/lists/PageView.h"
#include "ui/lists/ScrollPage.h"
#include "ui/lists/ScrollPageMark.h"
#include "ui/lists/ScrollViewDragEx.h"
#include "ui/lists/ScrollViewMove.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/UIGridView.h"

namespace hostui {

// Each block ties a template's field name to a member of the widget. The quoted names, odd
// spellings included, are the keys, so they must stay in step with the templates even if a member
// is renamed.
void DeclareListFields() {
  using engine::Reflection;
  {
    using T = UIGridView;
    Reflection::Declare<T>("UIGridView")
        .Field("arrangement", &T::arrangement)
        .Field("horizontalAlign", &T::horizontalAlign)
        .Field("verticalAlign", &T::verticalAlign)
        .Field("viewPort", &T::viewPort)
        .Field("rowSpace", &T::rowSpace)
        .Field("columuSpace", &T::columuSpace)
        .Field("marginTop", &T::marginTop)
        .Field("marginBottom", &T::marginBottom)
        .Field("marginLeft", &T::marginLeft)
        .Field("marginRight", &T::marginRight)
        .Field("maxPerLine", &T::maxPerLine)
        .Field("childCount", &T::childCount)
        .Field("item", &T::item);
  }
  // Only the tuning values are open to templates; the page list, drag flag and target are worked
  // out at run time.
  Reflection::Declare<ScrollPage>("ScrollPage")
      .Field("smooting", &ScrollPage::smooting)
      .Field("delay", &ScrollPage::delay);
  Reflection::Declare<ScrollPageMark>("ScrollPageMark")
      .Field("scrollPage", &ScrollPageMark::scrollPage)
      .Field("toggleGroup", &ScrollPageMark::toggleGroup)
      .Field("togglePrefab", &ScrollPageMark::togglePrefab);
  // The two page listeners are not template fields, since they are set at run time.
  Reflection::Declare<PageView>("PageView")
      .Field("smooting", &PageView::smooting)
      .Field("sensitivity", &PageView::sensitivity);
  Reflection::Declare<ScrollViewMove>("ScrollViewMove")
      .Field("moveSpeed", &ScrollViewMove::moveSpeed)
      .Field("moveItem", &ScrollViewMove::moveItem)
      .Field("obj", &ScrollViewMove::obj);
  // The item width is not listed because Start measures it from moveItem; obj may stay unset, as
  // Start then looks for the child.
  Reflection::Declare<BannerMove>("BannerMove")
      .Field("moveItem", &BannerMove::moveItem)
      .Field("obj", &BannerMove::obj)
      .Field("moveSpeed", &BannerMove::moveSpeed);
  {
    // The builder is kept in a variable so that the engine's helper can add the scroll view's own
    // fields to this same declaration.
    auto b = Reflection::Declare<ScrollViewDragEx>("ScrollViewDragEx");
    engine::DeclareScrollViewFields(b);
  }
  Reflection::Declare<ScrollerController>("ScrollerController")
      .Field("myScroller", &ScrollerController::myScroller)
      .Field("cellView", &ScrollerController::cellView)
      .Field("returnHigh", &ScrollerController::returnHigh);
  // cellIdentifier is inherited, so its address has the base class's member-pointer type; the cast
  // turns it into a CellView member pointer.
  Reflection::Declare<CellView>("CellView")
      .Field("cellIdentifier", static_cast<std::string CellView::*>(&CellView::cellIdentifier));
}

}  // namespace hostui
