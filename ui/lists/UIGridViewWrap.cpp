// UIGridView: a component class; writing `childCount` or `item` only stores, writing
// `ChildCount` or `Child` goes through SetChildCount or SetItem.

#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/lists/UIGridView.h"

namespace hostcore {
namespace {

using hostui::UIGridView;

// The script property "ChildCount" reads this field, the same one the "childCount" entry exposes.
// Only the write differs between the two names.
int ChildCount(UIGridView* g) { return g->childCount; }
// A default argument is not part of a member pointer's type, so SetChildCount itself would need
// two values where a property write supplies one. This shim passes false for the flag.
void SetChildCountProperty(UIGridView* g, int v) { g->SetChildCount(v, false); }
int MaxPerLine(UIGridView* g) { return g->maxPerLine; }
engine::Vector2 ViewPort(UIGridView* g) { return g->viewPort; }

}  // namespace

// The strings are the names scripts look up, so changing one breaks the scripts that use it even
// though the C++ still compiles.
void Tebrix_UIGridViewWrap::Register(script::Binder& b) {
  // Writes to the arrangement, alignment, view port and line size entries, by field, method or
  // property, only store the value, so `maxPerLine` and `MaxPerLine` have the same effect. `item`
  // and `Child` read the same template through itemTransform and differ only when written.
  b.BeginClass<UIGridView, engine::Behaviour>("UIGridView")
      .Method("ReBuild", &UIGridView::ReBuild)
      .Method("SetItem", &UIGridView::SetItem)
      .Method("SetChildCount", &UIGridView::SetChildCount)
      .Method("AddChild", &UIGridView::AddChild)
      .Method("RemoveChild", &UIGridView::RemoveChild)
      .Method("SetViewPort", &UIGridView::SetViewPort)
      .Method("SetMaxPerLine", &UIGridView::SetMaxPerLine)
      .Method("BackTop", &UIGridView::BackTop)
      .Method("BackBottom", &UIGridView::BackBottom)
      .Method("RefreshViewItem", &UIGridView::RefreshViewItem)
      .Method("SetArrangement", &UIGridView::SetArrangement)
      .Method("SetHorizontal", &UIGridView::SetHorizontal)
      .Method("SetVerticle", &UIGridView::SetVerticle)
      .Method("AddChangeItemListener", &UIGridView::AddChangeItemListener)
      .Field("arrangement", &UIGridView::arrangement)
      .Field("horizontalAlign", &UIGridView::horizontalAlign)
      .Field("verticalAlign", &UIGridView::verticalAlign)
      .Field("viewPort", &UIGridView::viewPort)
      .Field("rowSpace", &UIGridView::rowSpace)
      .Field("columuSpace", &UIGridView::columuSpace)
      .Field("marginTop", &UIGridView::marginTop)
      .Field("marginBottom", &UIGridView::marginBottom)
      .Field("marginLeft", &UIGridView::marginLeft)
      .Field("marginRight", &UIGridView::marginRight)
      .Field("maxPerLine", &UIGridView::maxPerLine)
      .Field("childCount", &UIGridView::childCount)
      .Property("item", &UIGridView::itemTransform, &UIGridView::SetItemTransform)
      .Property("MaxPerLine", &MaxPerLine, &UIGridView::SetMaxPerLine)
      .Property("Child", &UIGridView::itemTransform, &UIGridView::SetItem)
      .Property("ChildCount", &ChildCount, &SetChildCountProperty)
      .Property("ViewPort", &ViewPort, &UIGridView::SetViewPort);
}

}  // namespace hostcore
