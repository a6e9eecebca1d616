// What templates may set on the list scroller and its cell views.

#include <algorithm>

#include "engine/Reflection.h"
#include "engine/scroller/ListCellView.h"
#include "engine/scroller/ListScroller.h"

namespace engine {

void DeclareScrollerFields() {
  Reflection::Declare<ListCellView>("ListCellView").Field("cellIdentifier", &ListCellView::cellIdentifier);
  auto b = Reflection::Declare<ListScroller>("ListScroller");
  // Adds the base scroll view's fields to the same declaration, so a template can set both kinds
  // on one scroller.
  DeclareScrollViewFields(b);
  // The direction is clamped before the cast, so 5 becomes Horizontal. Spacing and padding are
  // plain writes that reach the layout at the next ReloadData, while a changed loop value reloads
  // at once through SetLoop.
  b.Property(
       "scrollDirection", [](const ListScroller& s) { return static_cast<int>(s.scrollDirection); },
       [](ListScroller& s, int v) { s.scrollDirection = static_cast<ListScroller::Direction>(std::clamp(v, 0, 1)); })
      .Field("spacing", &ListScroller::spacing)
      .Field("paddingStart", &ListScroller::paddingStart)
      .Field("paddingEnd", &ListScroller::paddingEnd)
      .Field("lookAheadBefore", &ListScroller::lookAheadBefore)
      .Field("lookAheadAfter", &ListScroller::lookAheadAfter)
      .Property("loop", &ListScroller::loop, &ListScroller::SetLoop);
}

}  // namespace engine
