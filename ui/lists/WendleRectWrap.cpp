// Engine.UI.WendleRect (seen as derived from UiComponent) and its vertical list, registered as
// WendleVerticalRect and named LoopVerticalScrollRect too (one class table). The cell table
// `rectDic` reaches scripts as a map object (get_Item, ContainsKey, Count).

#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/ClassRegistry.h"
#include "script_runtime/UiEventBinding.h"
#include "ui/lists/WendleRect.h"

namespace hostcore {
namespace {

using hostui::WendleRect;
using engine::RectTransform;

// Default arguments are not part of a function pointer's type, so an offset the script leaves out
// arrives as an empty optional and becomes 0 here.
void Refill(WendleRect* l, std::optional<int> offset) { l->RefillCells(offset.value_or(0)); }
void RefillFromEnd(WendleRect* l, std::optional<int> offset) { l->RefillCellsFromEnd(offset.value_or(0)); }
// Two entry points to one table: this one serves the class itself, TableOf serves an instance and
// ignores which list it was asked on. Cells of every list share the same indices there.
hostui::WendleCellTable* Table() { return &WendleRect::rectDic(); }
hostui::WendleCellTable* TableOf(WendleRect*) { return &WendleRect::rectDic(); }
// The list argument only gives scripts a method-call form. The entry goes whatever cell it names,
// unlike EraseIf, which compares the cell first.
void DeleteDicItem(WendleRect*, int index) { WendleRect::DeleteDicItem(index); }
int Movement(WendleRect* l) { return static_cast<int>(l->movementType); }
// Scripts pass plain numbers, so the value is clamped before the cast: 7 is stored as 2 and -1 as
// 0.
void SetMovement(WendleRect* l, int m) {
  l->movementType = static_cast<engine::ScrollView::MovementType>(std::clamp(m, 0, 2));
}
int HVisibility(WendleRect* l) { return static_cast<int>(l->horizontalScrollbarVisibility); }
// The bounds are the first and last ScrollbarVisibility values, so 5 becomes
// AutoHideAndExpandViewport. A new enum value needs the upper bound raised here and in
// SetVVisibility.
void SetHVisibility(WendleRect* l, int v) {
  l->horizontalScrollbarVisibility = static_cast<WendleRect::ScrollbarVisibility>(std::clamp(v, 0, 2));
}
int VVisibility(WendleRect* l) { return static_cast<int>(l->verticalScrollbarVisibility); }
void SetVVisibility(WendleRect* l, int v) {
  l->verticalScrollbarVisibility = static_cast<WendleRect::ScrollbarVisibility>(std::clamp(v, 0, 2));
}
// Shared by the six width and height getters, which all answer -1 because the list states no size
// of its own to a parent layout.
float Minus1(WendleRect*) { return -1; }
int Priority(WendleRect*) { return -1; }
// The list has nothing to measure; the empty body lets scripts call both Calculate names without
// an error.
void Calculate(WendleRect*) {}
void SetLayoutH(WendleRect* l) { l->SetLayoutHorizontal(); }
void SetLayoutV(WendleRect* l) { l->SetLayoutVertical(); }
// The stage number is clamped to 0..4 before it becomes a CanvasUpdate, so 9 runs as stage 4.
void Rebuild(WendleRect* l, int stage) { l->Rebuild(static_cast<engine::CanvasUpdate>(std::clamp(stage, 0, 4))); }
void LayoutComplete(WendleRect*) {}
void GraphicUpdateComplete(WendleRect*) {}
// The pointer handlers, for scripts that forward events by hand.
void OnEventAs(WendleRect* l, engine::EventKind kind, std::shared_ptr<engine::PointerData> p) {
  // OnEvent takes a reference, so a script's nil must stop here; dereferencing an empty pointer
  // would be undefined behaviour.
  if (p) l->OnEvent(kind, *p);
}
// This and the next four functions differ only in the event kind; the null check and the
// forwarding stay in OnEventAs.
void OnBeginDrag(WendleRect* l, std::shared_ptr<engine::PointerData> p) { OnEventAs(l, engine::EventKind::BeginDrag, p); }
void OnDrag(WendleRect* l, std::shared_ptr<engine::PointerData> p) { OnEventAs(l, engine::EventKind::Drag, p); }
void OnEndDrag(WendleRect* l, std::shared_ptr<engine::PointerData> p) { OnEventAs(l, engine::EventKind::EndDrag, p); }
void OnScroll(WendleRect* l, std::shared_ptr<engine::PointerData> p) { OnEventAs(l, engine::EventKind::Scroll, p); }
void OnPotentialDrag(WendleRect* l, std::shared_ptr<engine::PointerData> p) {
  OnEventAs(l, engine::EventKind::PotentialDrag, p);
}

}  // namespace

// The event type is declared first, then the list class whose onValueChanged getter hands it out,
// then the helper types in a nested module.
void Tebrix_Engine_UI_WendleRectWrap::Register(script::Binder& b) {
  using engine::ScrollView;
  script::UiEventSurface<engine::Vector2>::Declare(b, "UiEvent_Vector2");
  // Scripts see UiComponent as the base, not ScrollView, so the scroll view's members (velocity,
  // inertia, elasticity and so on) are bound here one by one. A ScrollView member that scripts
  // should reach has to be added to this chain.
  auto cls = b.BeginClass<WendleRect, engine::UiComponent>("WendleRect");
  // Members whose C++ signature already suits a script are bound directly. The others go through
  // the free functions above, which take the list as their first argument.
  cls.Method("RefillCells", &Refill)
      .Method("RefillCellsFromEnd", &RefillFromEnd)
      .Method("RefreshCells", &WendleRect::RefreshCells)
      .Method("ClearCells", &WendleRect::ClearCells)
      .Method("AddChangeItemListener", &WendleRect::AddChangeItemListener)
      .Method("ToPoolItemListenner", &WendleRect::ToPoolItemListenner)
      .Method("DelectPool", &WendleRect::DelectPool)
      .Method("DeleteDicItem", &DeleteDicItem)
      .Method("StopMovement", &WendleRect::StopMovement)
      .Method("Rebuild", &Rebuild)
      .Method("LayoutComplete", &LayoutComplete)
      .Method("GraphicUpdateComplete", &GraphicUpdateComplete)
      .Method("CalculateLayoutInputHorizontal", &Calculate)
      .Method("CalculateLayoutInputVertical", &Calculate)
      .Method("SetLayoutHorizontal", &SetLayoutH)
      .Method("SetLayoutVertical", &SetLayoutV)
      .Method("OnInitializePotentialDrag", &OnPotentialDrag)
      .Method("OnBeginDrag", &OnBeginDrag)
      .Method("OnDrag", &OnDrag)
      .Method("OnEndDrag", &OnEndDrag)
      .Method("OnScroll", &OnScroll)
      .Field("totalCount", &WendleRect::totalCount)
      .Field("BundleName", &WendleRect::BundleName)
      .Field("threshold", &WendleRect::threshold)
      .Field("reverseDirection", &WendleRect::reverseDirection)
      .Field("rubberScale", &WendleRect::rubberScale)
      .Field("horizontal", &WendleRect::horizontal)
      .Field("vertical", &WendleRect::vertical)
      .Property("movementType", &Movement, &SetMovement)
      .Field("elasticity", &WendleRect::elasticity)
      .Field("inertia", &WendleRect::inertia)
      .Field("decelerationRate", &WendleRect::decelerationRate)
      .Field("scrollSensitivity", &WendleRect::scrollSensitivity)
      .Property("horizontalScrollbarVisibility", &HVisibility, &SetHVisibility)
      .Property("verticalScrollbarVisibility", &VVisibility, &SetVVisibility)
      .Field("horizontalScrollbarSpacing", &WendleRect::horizontalScrollbarSpacing)
      .Field("verticalScrollbarSpacing", &WendleRect::verticalScrollbarSpacing)
      .Getter("onValueChanged",
              &script::EventOf<ScrollView, engine::UiEvent<engine::Vector2>, &ScrollView::onValueChanged>)
      .Field("velocity", &WendleRect::velocity)
      .Property("normalizedPosition", &WendleRect::normalizedPosition, &WendleRect::SetNormalizedPosition)
      .Property("horizontalNormalizedPosition", &WendleRect::horizontalNormalizedPosition,
                &WendleRect::SetHorizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &WendleRect::verticalNormalizedPosition,
                &WendleRect::SetVerticalNormalizedPosition)
      .Setter("objectsToFill", &WendleRect::SetObjectsToFill)
      .StaticGetter("rectDic", &Table)
      .Getter("rectDic", &TableOf)
      .Getter("minWidth", &Minus1)
      .Getter("preferredWidth", &Minus1)
      .Getter("flexibleWidth", &Minus1)
      .Getter("minHeight", &Minus1)
      .Getter("preferredHeight", &Minus1)
      .Getter("flexibleHeight", &Minus1)
      .Getter("layoutPriority", &Priority)
      .Field("prefabSource", &WendleRect::prefabSource)
      .Field("dataSource", &WendleRect::dataSource);
  // The owner type is ScrollView because a pointer to an inherited member has the type of the
  // class that declares it.
  script::RefProperty<ScrollView, RectTransform, &ScrollView::content>(cls, "content");
  script::RefProperty<ScrollView, RectTransform, &ScrollView::viewport>(cls, "viewport");
  script::RefProperty<ScrollView, engine::Scrollbar, &ScrollView::horizontalScrollbar>(cls, "horizontalScrollbar");
  script::RefProperty<ScrollView, engine::Scrollbar, &ScrollView::verticalScrollbar>(cls, "verticalScrollbar");
  // The helper types live in the class's own table, not among the module's rows.
  b.BeginModule("WendleRect");
  // Only reads are bound. A script cannot call Set, EraseIf or Clear; it removes an entry through
  // the list's DeleteDicItem. get_Item gives null for an index that is absent or whose cell is
  // gone.
  b.BeginClass<hostui::WendleCellTable>("CellTable")
      .Method("get_Item", &hostui::WendleCellTable::Get)
      .Method("ContainsKey", &hostui::WendleCellTable::ContainsKey)
      .Getter("Count", &hostui::WendleCellTable::Count);
  // Scripts can set up the source but not take cells from it, since GetObject and DelectPoolItem
  // are not bound.
  b.BeginClass<hostui::WendlePrefabSource>("PrefabSource")
      .Field("prefabName", &hostui::WendlePrefabSource::prefabName)
      .Field("poolSize", &hostui::WendlePrefabSource::poolSize)
      .Field("inited", &hostui::WendlePrefabSource::inited);
  // Bound without members, as a handle a script can read from one list's dataSource and assign to
  // another's.
  b.BeginClass<hostui::WendleDataSource>("DataSource");
  b.EndModule();
}

// The vertical list adds no bindings of its own; its methods and fields come from WendleRect,
// named here as its base.
void Tebrix_Engine_UI_LoopVerticalScrollRectWrap::Register(script::Binder& b) {
  b.BeginClass<hostui::WendleVerticalRect, WendleRect>("WendleVerticalRect");
  // The registry's row name for the same class.
  lua_State* L = b.L();
  // Must follow BeginClass, or the lookup would find nil. The module table is pushed, getfield
  // puts the class table above it (module now at -2), setfield pops the class table, and the final
  // pop removes the module, leaving the stack as it was.
  b.PushModule();
  lua_getfield(L, -1, "WendleVerticalRect");
  lua_setfield(L, -2, "LoopVerticalScrollRect");
  lua_pop(L, 1);
}

}  // namespace hostcore
