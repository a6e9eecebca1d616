// The list scroller's module: Scroller.Lists.ListScroller, a scroll view that shows only the
// cells in view, with its six slots taking script functions as callbacks of rows 109 to 114;
// and the cell-view base its views reach scripts as (rows 109 and 110 hand them over).

#include "engine/scroller/ListCellView.h"
#include "engine/scroller/ListScroller.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/RowCallback.h"

namespace script {
namespace {

using engine::ListCellView;
using engine::ListScroller;
using engine::Vector2;
using Completion = RowCallback<1, void()>;

// A slot variable of row N over the scroller's std::function member M.
template <int N, class Sig, std::function<Sig> ListScroller::*M>
RowCallback<N, Sig> GetSlot(ListScroller* s) {
  // The member pointer M is a template argument, so each slot gets its own plain function whose
  // address can be bound, with nothing to capture.
  return s->*M;
}
template <int N, class Sig, std::function<Sig> ListScroller::*M>
void SetSlot(ListScroller* s, RowCallback<N, Sig> f) {
  // Assignment replaces the callback the slot held before. A slot keeps one function, not a list
  // of listeners.
  s->*M = std::move(f);
}
// Builds getter and setter from the same N, Sig and M, so the two can't disagree on row or
// signature. B is deduced from cls, which leaves the first three arguments for a call to spell
// out.
template <int N, class Sig, std::function<Sig> ListScroller::*M, class B>
void Slot(B& cls, const char* name) {
  cls.Property(name, &GetSlot<N, Sig, M>, &SetSlot<N, Sig, M>);
}

int Direction(ListScroller* s) { return static_cast<int>(s->scrollDirection); }
// Scripts pass a plain number here: 1 is kept and everything else becomes 0, so 2 or -1 never
// lands in the enum field.
void SetDirection(ListScroller* s, int v) { s->scrollDirection = static_cast<ListScroller::Direction>(v == 1 ? 1 : 0); }

// Function pointers carry no default arguments, so each argument count offered to scripts has its
// own wrapper. This one takes the full list. A loopJumpDirection of 0, 1 or 2 passes through,
// while -1 or 3 falls back to 0 before the cast.
void Jump8(ListScroller* s, int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, int tweenType,
           float tweenTime, Completion completion, int loopJumpDirection) {
  s->JumpToDataIndex(dataIndex, scrollerOffset, cellOffset, useSpacing, tweenType, tweenTime, completion,
                     static_cast<ListScroller::LoopJumpDirection>(loopJumpDirection >= 0 && loopJumpDirection <= 2
                                                                      ? loopJumpDirection
                                                                      : 0));
}
// Leaves the tween, the completion and the loop direction to JumpToDataIndex itself.
void Jump4(ListScroller* s, int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing) {
  s->JumpToDataIndex(dataIndex, scrollerOffset, cellOffset, useSpacing);
}
void Jump1(ListScroller* s, int dataIndex) { s->JumpToDataIndex(dataIndex); }
// ReloadData() from a script is therefore the same call as ReloadData(0).
void Reload0(ListScroller* s) { s->ReloadData(0); }
void Reload1(ListScroller* s, float factor) { s->ReloadData(factor); }

}  // namespace

void RegisterScrollerListsListScroller(Binder& b) {
  b.BeginClass<ListCellView, engine::Behaviour>("ListCellView")
      .Field("cellIdentifier", &ListCellView::cellIdentifier)
      .Getter("dataIndex", &ListCellView::dataIndex)
      .Getter("cellIndex", &ListCellView::cellIndex)
      .Getter("active", &ListCellView::active)
      .Method("RefreshCellView", &ListCellView::RefreshCellView);
  // Kept in a variable because the Slot calls after the chain need the class builder again.
  auto cls = b.BeginClass<ListScroller, engine::ScrollView>("ListScroller");
  // Bound through the wrappers rather than as a field so that writes pass the range check in
  // SetDirection. Loop and ScrollPosition likewise write through the scroller's setters, whereas
  // the spacing, padding and look-ahead fields are bound straight to their members.
  cls.Property("scrollDirection", &Direction, &SetDirection)
      .Field("spacing", &ListScroller::spacing)
      .Field("paddingStart", &ListScroller::paddingStart)
      .Field("paddingEnd", &ListScroller::paddingEnd)
      .Field("lookAheadBefore", &ListScroller::lookAheadBefore)
      .Field("lookAheadAfter", &ListScroller::lookAheadAfter)
      .Property("Loop", &ListScroller::loop, &ListScroller::SetLoop)
      .Property("ScrollPosition", &ListScroller::scrollPosition, &ListScroller::SetScrollPosition)
      .Getter("ScrollSize", &ListScroller::scrollSize)
      .Getter("NormalizedScrollPosition", &ListScroller::normalizedScrollPosition)
      .Getter("NumberOfCells", &ListScroller::numberOfCells)
      .Getter("IsScrolling", &ListScroller::isScrolling)
      .Method("ReloadData", &Reload0)
      .Method("ReloadData", &Reload1)
      .Method("ClearAll", &ListScroller::ClearAll)
      .Method("ClearActive", &ListScroller::ClearActive)
      .Method("ClearRecycled", &ListScroller::ClearRecycled)
      .Method("ToggleLoop", &ListScroller::ToggleLoop)
      .Method("GetCellView", &ListScroller::GetCellView)
      .Method("GetCellViewAtDataIndex", &ListScroller::GetCellViewAtDataIndex)
      .Method("RefreshActiveCellViews", &ListScroller::RefreshActiveCellViews)
      .Method("JumpToDataIndex", &Jump1)
      .Method("JumpToDataIndex", &Jump4)
      .Method("JumpToDataIndex", &Jump8);
  // The row number is part of the callback's type. Rows 109 and 110 share one signature, as do 113
  // and 114, yet each pair still makes two distinct RowCallback types, so a number must stay with
  // its slot.
  Slot<109, void(ListCellView*), &ListScroller::cellViewVisibilityChanged>(cls, "cellViewVisibilityChanged");
  Slot<110, void(ListCellView*), &ListScroller::cellViewWillRecycle>(cls, "cellViewWillRecycle");
  Slot<111, void(ListScroller*, Vector2, float), &ListScroller::scrollerScrolled>(cls, "scrollerScrolled");
  Slot<112, void(ListScroller*, int, int), &ListScroller::scrollerSnapped>(cls, "scrollerSnapped");
  Slot<113, void(ListScroller*, bool), &ListScroller::scrollerScrollingChanged>(cls, "scrollerScrollingChanged");
  Slot<114, void(ListScroller*, bool), &ListScroller::scrollerTweeningChanged>(cls, "scrollerTweeningChanged");
}

}  // namespace script
