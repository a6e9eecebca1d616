/*
 * Shows a long list through a few pooled cells: rows are added at an edge of the content when the
 * view reaches past it and given back when the content reaches too far beyond. The content's
 * children stand for the data indices from itemTypeStart up to, but not including, itemTypeEnd,
 * and adding or removing rows moves these counters. UpdateBounds drives the exchange through
 * UpdateItems and KeepEdge, then measures again after a canvas update. RefillCells or
 * RefillCellsFromEnd starts a list and needs a prefab source and a content. Return callbacks can
 * destroy cells or the content, so handles are checked again after them.
 */
#include "ui/lists/WendleRect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutHelper.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "ui/lists/DecimalName.h"
#include "ui/lists/ResourceItem.h"

namespace hostui {
namespace {

using engine::RectTransform;
using engine::Vector2;

// In these helpers and throughout the code, axis 0 is x and width, and axis 1 is y and height.
float On(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
float& At(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float Size(const engine::Rect& r, int a) { return a == 0 ? r.width : r.height; }

}  // namespace

// ---- sources ----

engine::Node* WendlePrefabSource::GetObject(const std::string& bundleName) {
  // InitPool does nothing for a pool that exists, so a list used after DelectPool gets one back.
  ResourceItem::Instance()->InitPool(bundleName, prefabName, poolSize, PoolInflationType::DOUBLE);
  inited = true;
  return ResourceItem::Instance()->GetObjectFromPool(bundleName, prefabName, true, 0);
}

// Passes neither bundle nor prefab name, so the request is not tied to this source's own pool.
void WendlePrefabSource::DelectPoolItem() { ResourceItem::Instance()->DelectPoolItem(); }

// The source holds no data of its own, so one instance, built on first use, can serve many lists.
std::shared_ptr<WendleSendIndexSource> WendleSendIndexSource::Instance() {
  static const auto instance = std::make_shared<WendleSendIndexSource>();
  return instance;
}

// The cell receives only its index and has to look up the data itself.
void WendleSendIndexSource::ProvideData(engine::Transform* cell, int index) {
  if (cell) cell->node()->SendByName("ScrollCellIndex", index, true);
}

void WendleArraySource::ProvideData(engine::Transform* cell, int index) {
  if (!cell) return;
  // With three objects the valid indices are 0 to 2; index 3 logs an error and the cell keeps what
  // it showed.
  if (index < 0 || static_cast<std::size_t>(index) >= objectsToFill.size()) {
    engine::Log::Error("[WendleRect] no element " + std::to_string(index) + " to fill '" + cell->node()->name() + "'");
    return;
  }
  cell->node()->SendByName("ScrollCellContent", objectsToFill[static_cast<std::size_t>(index)], true);
}

// ---- cell table ----

namespace {
// The first entry at or after `index`.
template <class Cells>
auto LowerBound(Cells& cells, int index) {
  // Binary search, so the entries must stay sorted by index. Set keeps that order by inserting at
  // the place found here.
  return std::lower_bound(cells.begin(), cells.end(), index, [](const auto& e, int i) { return e.first < i; });
}
}  // namespace

std::vector<WendleCellTable::Entry>::iterator WendleCellTable::Find(int index) {
  auto it = LowerBound(cells_, index);
  // The search may stop at a larger index: among entries 2 and 5, looking for 3 finds 5, which
  // this test turns into "not found".
  return it != cells_.end() && it->first == index ? it : cells_.end();
}
std::vector<WendleCellTable::Entry>::const_iterator WendleCellTable::Find(int index) const {
  auto it = LowerBound(cells_, index);
  return it != cells_.end() && it->first == index ? it : cells_.end();
}

// An entry can remain after its cell is gone. Its empty handle gives null here, so ContainsKey
// reports such an index as absent.
RectTransform* WendleCellTable::Get(int index) const {
  auto it = Find(index);
  return it == cells_.end() ? nullptr : it->second.get();
}
bool WendleCellTable::ContainsKey(int index) const { return Get(index) != nullptr; }
int WendleCellTable::Count() const {
  // Counts entries whose handle still holds a cell, by a full scan, so the result can be lower
  // than the table's size.
  return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const auto& kv) { return bool(kv.second); }));
}
void WendleCellTable::Set(int index, RectTransform* cell) {
  auto it = LowerBound(cells_, index);
  // One entry per index: a second cell for the same index replaces the first.
  if (it != cells_.end() && it->first == index) it->second = cell;
  else cells_.insert(it, Entry{index, cell});
}
void WendleCellTable::EraseIf(int index, const RectTransform* cell) {
  auto it = Find(index);
  // The index may already belong to a newer cell, whose entry must survive the return of the old
  // one. An entry with an empty handle goes in either case.
  if (it != cells_.end() && (!it->second || it->second.get() == cell)) cells_.erase(it);
}
void WendleCellTable::Erase(int index) {
  if (auto it = Find(index); it != cells_.end()) cells_.erase(it);
}

// One table serves all lists, so two lists showing the same index write the same entry and the
// later one holds it. That is why a returning cell is compared before its entry is erased.
WendleCellTable& WendleRect::rectDic() {
  static WendleCellTable table;
  return table;
}

// ---- derived values ----

engine::GridLayoutGroup* WendleRect::grid() {
  // Called for its side effect: reading the spacing is also what finds the grid. The result is
  // null when the content has none.
  contentSpacing();
  return grid_.get();
}

float WendleRect::contentSpacing() {
  // A negative value means not read yet. A spacing of zero or more is kept and the layout group is
  // not asked again, while a group with negative spacing is read on every call.
  if (spacing_ >= 0) return spacing_;
  // Without a content this zero is what gets kept, so the content must be in place before the
  // first call.
  spacing_ = 0;
  if (RectTransform* c = content.Get(*this)) {
    if (auto* g = c->node()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>()) spacing_ = g->spacing();
    if (auto* g = c->node()->GetComponent<engine::GridLayoutGroup>()) {
      grid_ = g;
      spacing_ = GetDimension(g->spacing());
    }
  }
  return spacing_;
}

// The number of cells in one row: 1 without a grid, otherwise the grid's constraint count. It is
// read once and kept, and the row methods divide by it, so it must not be zero.
int WendleRect::contentConstraintCount() {
  if (constraintCount_ > 0) return constraintCount_;
  constraintCount_ = 1;
  if (RectTransform* c = content.Get(*this)) {
    if (auto* g = c->node()->GetComponent<engine::GridLayoutGroup>()) {
      if (g->constraint() == engine::GridLayoutGroup::Constraint::Flexible)
        engine::Log::Warning("[WendleRect] Flexible not supported yet");
      // A count below one would make every row empty.
      constraintCount_ = std::max(g->constraintCount(), 1);
    }
  }
  return constraintCount_;
}

void WendleRect::SetObjectsToFill(std::optional<std::vector<script::Value>> objects) {
  // An empty vector is not the same as no vector: it gives an array source with no elements, which
  // logs an error for each cell it is asked to fill.
  if (objects) dataSource = std::make_shared<WendleArraySource>(std::move(*objects));
  else dataSource = WendleSendIndexSource::Instance();
}

float WendleRect::viewLength() {
  RectTransform* view = viewRect();
  // Without a view the length is 0, and Fill then adds nothing.
  return view ? Size(view->rect(), scrollAxis()) : 0;
}

// ---- cells ----

engine::Node* WendleRect::TakeCell() { return prefabSource ? prefabSource->GetObject(BundleName) : nullptr; }

void WendleRect::GiveBackCell(engine::Transform& cell) { ResourceItem::Instance()->ReturnObjectToPool(cell.node()); }

// Returns null when there is no content, no prefab source, no pooled object or no rect transform.
// The row methods then stop, leaving their counter at the last cell that was made.
RectTransform* WendleRect::InstantiateNextItem(int index) {
  RectTransform* c = content.Get(*this);
  engine::Node* n = c ? TakeCell() : nullptr;
  if (!n) return nullptr;
  auto* rect = engine::KindCast<RectTransform>(n->transform());
  if (!rect) {
    engine::Log::Error("[WendleRect] cell '" + n->name() + "' has no rect transform");
    GiveBackCell(*n->transform());
    return nullptr;
  }
  n->SetParent(c->node(), false);
  // The new cell goes last among the children; NewItemAtStart moves it to the front afterwards.
  n->SetSiblingIndex(c->node()->childCount() - 1);
  n->SetActive(true);
  // The layout does not hear children come and go; the content lays out again.
  engine::LayoutHelper::MarkLayoutForRebuild(*c);
  // Stored before the callback runs, so the callback can already find the cell by its index. The
  // data source is not asked here; RefreshCells does that.
  rectDic().Set(index, rect);
  if (_handle) _handle(rect, index);
  return rect;
}

void WendleRect::ReturnObjectAndSendMessage(engine::Transform* cell) {
  if (!cell || cell->isDestroyed()) return;
  // The return callback and the message run outside code that may destroy the cell, so this handle
  // is tested after each of them before the cell is touched.
  engine::Handle<engine::Transform> keep(cell);
  // The index is read back from the node's name, so a cell must carry its decimal index while in
  // use. Any other name skips the callback and the table but the cell is still returned.
  if (auto index = ReadDecimalName(cell->node()->name())) {
    if (_ToPoolObjhandle) _ToPoolObjhandle(cell, *index);
    if (keep) rectDic().EraseIf(*index, engine::KindCast<RectTransform>(cell));
  } else {
    engine::Log::Error("[WendleRect] cell name '" + cell->node()->name() + "' is not a decimal index");
  }
  if (!keep) return;  // the return callback destroyed it
  cell->node()->SendByName("ScrollCellReturn", {}, false);
  if (!keep) return;
  // Taken before the pool gets the cell: an unchanged parent afterwards shows that no pool
  // accepted it.
  engine::Node* from = cell->node()->parent();
  GiveBackCell(*cell);
  // A cell no pool takes back (its pool was deleted) would stay among the rows: it goes.
  if (keep && cell->node()->parent() == from && from) {
    cell->node()->SetParent(nullptr, false);
    engine::Object::Destroy(cell->node());
  }
  if (RectTransform* c = content.Get(*this)) engine::LayoutHelper::MarkLayoutForRebuild(*c);
}

void WendleRect::GiveBackAll() {
  RectTransform* c = content.Get(*this);
  if (!c) return;
  // By index, last first: a child the pool does not take back stays and is passed over.
  for (int i = c->node()->childCount() - 1; i >= 0; --i) {
    // A return callback may have destroyed the content or removed further children, so both are
    // looked up afresh. If i was 4 and only two children remain, the loop goes on at index 1.
    if (!content.Get(*this)) return;
    i = std::min(i, c->node()->childCount() - 1);
    if (i < 0) break;
    if (engine::Node* child = c->node()->GetChild(i)) ReturnObjectAndSendMessage(child->transform());
  }
}

void WendleRect::Fill(bool atEnd) {
  const float view = viewLength();
  float filled = 0;
  // Adds whole rows until the view is covered: a view of 500 with rows of 120 takes five and
  // records 600. A size of zero means no more data or no cell, and ends the loop.
  while (view > filled) {
    const float size = atEnd ? NewItemAtEnd() : NewItemAtStart();
    if (size <= 0) break;
    filled += size;
  }
  lastFilled_ = filled;
}

void WendleRect::RefillCells(int offset) {
  if (!prefabSource || !content.Get(*this)) return;
  StopMovement();
  // A reversed list counts its offset from the other end: with 100 items, offset 10 becomes 90 and
  // the rows added are 89, 88 and so on.
  if (reverseDirection) offset = totalCount - offset;
  // Equal counters mean an empty range. They must be set before Fill, which grows the range from
  // this index, and the old cells must be gone by then because NewItemAtEnd counts the children.
  itemTypeStart = itemTypeEnd = offset;
  GiveBackAll();
  Fill(!reverseDirection);
  // Fetched again because the callbacks run by the steps above may have destroyed it.
  if (RectTransform* c = content.Get(*this)) {
    Vector2 p = c->anchoredPosition();
    At(p, scrollAxis()) = 0;
    c->SetAnchoredPosition(p);
  }
}

void WendleRect::RefillCellsFromEnd(int offset) {
  // An endless list has no end to start from, and lists with several cells per row are not handled
  // here.
  if (totalCount < 0 || contentConstraintCount() > 1 || !prefabSource || !content.Get(*this)) return;
  StopMovement();
  // With 100 items and offset 0 the range starts empty at 100, and Fill adds 99, 98 and so on
  // towards the front.
  if (!reverseDirection) offset = totalCount - offset;
  itemTypeStart = itemTypeEnd = offset;
  GiveBackAll();
  Fill(reverseDirection);
  // The part of the filled rows that does not fit: 600 filled in a view of 500 moves the content
  // by 100, so the last row ends at the view's edge. Rows that do not fill the view give 0.
  float d = std::max(0.0f, lastFilled_ - viewLength());
  if (reverseDirection) d = -d;
  if (RectTransform* c = content.Get(*this)) {
    Vector2 p = c->anchoredPosition();
    At(p, scrollAxis()) = On(GetVector(d), scrollAxis());
    c->SetAnchoredPosition(p);
  }
}

void WendleRect::RefreshCells() {
  if (!isActiveAndEnabled()) return;
  RectTransform* c = content.Get(*this);
  if (!c || !dataSource) return;
  // The existing cells are reused in child order and the end is counted again from the start. With
  // start 10, five children and 13 items, three cells get 10, 11 and 12 and two are returned. No
  // cells are added.
  itemTypeEnd = itemTypeStart;
  int i = 0;
  while (i < c->node()->childCount()) {
    engine::Node* child = c->node()->GetChild(i);
    // An endless list has data for every cell.
    if (totalCount < 0 || itemTypeEnd < totalCount) {
      dataSource->ProvideData(child->transform(), itemTypeEnd);
      ++itemTypeEnd;
      ++i;
    } else {
      ReturnObjectAndSendMessage(child->transform());
      // When the child was taken back, the next one already sits at i, so i moves on only if the
      // child stayed.
      if (i < c->node()->childCount() && c->node()->GetChild(i) == child) ++i;  // not taken back
    }
  }
}

void WendleRect::ClearCells() {
  // The counters and count are cleared before the cells go back, so return callbacks already see
  // an empty list. The data source also falls back to the index source, so an array has to be set
  // again.
  itemTypeStart = itemTypeEnd = 0;
  totalCount = 0;
  SetObjectsToFill(std::nullopt);
  GiveBackAll();
}

void WendleRect::DelectPool() {
  if (prefabSource) prefabSource->DelectPoolItem();
}

// ---- rows ----

float WendleRect::NewItemAtEnd() {
  RectTransform* c = content.Get(*this);
  if (!c || (totalCount >= 0 && itemTypeEnd >= totalCount)) return 0;
  const int per = contentConstraintCount();
  // Completes the last row: with three per row, seven children need two more, while six children
  // start a full row of three.
  const int n = per - c->node()->childCount() % per;
  float size = 0;
  for (int k = 0; k < n; ++k) {
    RectTransform* cell = InstantiateNextItem(itemTypeEnd);
    if (!cell) break;
    size = std::max(size, GetSize(*cell));
    ++itemTypeEnd;
    // The last row of a counted list may be short.
    if (totalCount >= 0 && itemTypeEnd >= totalCount) break;
  }
  // In a reversed list rows added at the end would displace the visible ones, so the content moves
  // by the same length to hold them still. NewItemAtStart does the same for the normal direction.
  if (reverseDirection && size > 0) ShiftContent(-1 * GetVector(size));
  // The slack must exceed a row, or a row just added could be removed at once. A row of 100 with a
  // threshold of 50 raises it to 110; it is not lowered again here.
  if (size > 0 && threshold < size) threshold = size * 1.1f;
  return size;
}

float WendleRect::NewItemAtStart() {
  RectTransform* c = content.Get(*this);
  const int per = contentConstraintCount();
  // A counted list needs a whole row before its start, while an endless one may go on into
  // negative indices.
  if (!c || (totalCount >= 0 && itemTypeStart < per)) return 0;
  float size = 0;
  for (int k = 0; k < per; ++k) {
    // Cells are made from the highest index down and each is put first: from start 6 with three
    // per row, 5, 4 and 3 end up in the order 3, 4, 5.
    RectTransform* cell = InstantiateNextItem(itemTypeStart - 1);
    if (!cell) break;
    --itemTypeStart;
    cell->SetAsFirstSibling();
    size = std::max(size, GetSize(*cell));
  }
  if (!reverseDirection && size > 0) ShiftContent(GetVector(size));
  if (size > 0 && threshold < size) threshold = size * 1.1f;
  return size;
}

float WendleRect::DeleteItemAtEnd() {
  RectTransform* c = content.Get(*this);
  const int per = contentConstraintCount();
  const bool moving = dragging() || velocity != Vector2{};
  // While a counted list is moving and no further row fits before its start, its end rows are
  // kept.
  if (!c || (moving && totalCount >= 0 && itemTypeStart < per)) return 0;
  float size = 0;
  for (int k = 0; k < per && c->node()->childCount() > 0; ++k) {
    engine::Node* last = c->node()->GetChild(c->node()->childCount() - 1);
    // Measured before the cell is returned, because afterwards it may be destroyed or belong to
    // the pool.
    if (auto* r = engine::KindCast<RectTransform>(last->transform())) size = std::max(size, GetSize(*r));
    ReturnObjectAndSendMessage(last->transform());
    --itemTypeEnd;
    if (c->node()->childCount() > 0 && c->node()->GetChild(c->node()->childCount() - 1) == last) break;  // kept
    // Stops at a row boundary, since the last row may be short: with end 8 and three per row,
    // cells 7 and 6 go and the end becomes 6.
    if (itemTypeEnd % per == 0 || c->node()->childCount() == 0) break;
  }
  if (reverseDirection && size > 0) ShiftContent(GetVector(size));
  return size;
}

float WendleRect::DeleteItemAtStart() {
  RectTransform* c = content.Get(*this);
  const int per = contentConstraintCount();
  const bool moving = dragging() || velocity != Vector2{};
  // The counterpart at the other end: while moving with the last items already made, the start
  // rows stay.
  if (!c || (moving && totalCount >= 0 && itemTypeEnd >= totalCount - 1)) return 0;
  float size = 0;
  for (int k = 0; k < per && c->node()->childCount() > 0; ++k) {
    engine::Node* first = c->node()->GetChild(0);
    if (auto* r = engine::KindCast<RectTransform>(first->transform())) size = std::max(size, GetSize(*r));
    ReturnObjectAndSendMessage(first->transform());
    ++itemTypeStart;
    if (c->node()->childCount() > 0 && c->node()->GetChild(0) == first) break;  // kept
  }
  if (!reverseDirection && size > 0) ShiftContent(-1 * GetVector(size));
  return size;
}

// ---- bounds, position, scrollbars ----

void WendleRect::UpdateBounds() {
  TakeBounds();
  // withoutItems_ holds cells unchanged during a layout rebuild, and inItems_ stops a nested call,
  // for example from a cell callback, from exchanging rows again.
  if (!withoutItems_ && !inItems_ && content.Get(*this)) {
    inItems_ = true;
    const bool changed = UpdateItems(viewBounds(), contentBounds());
    inItems_ = false;
    if (changed) {
      // One canvas update now drains the layout queue, so the rebuild phase has nothing left.
      engine::CanvasRebuildRegistry::UpdateNow();
      // The content's size changed with its rows, so the bounds taken above no longer hold.
      TakeBounds();
    }
  }
  FitContentToView();
}

float WendleRect::NormalizedOn(int a) {
  UpdateBounds();
  const int k = itemTypeEnd - itemTypeStart;
  // Without a known count or any cells there is no position to compute, and the middle is
  // returned.
  if (totalCount < 1 || k <= 0) return 0.5f;
  const engine::Rect view = viewBounds(), cont = contentBounds();
  // The average length per item, used to estimate the whole list. Ten items over 1000 give 100
  // each, so 50 items count as 5000.
  const float e = Size(cont, a) / k;
  const float total = e * totalCount;
  if (a == 0) {
    // Where the whole list would begin. With start 20 and the content's left edge on the view's,
    // it lies 2000 to the left; in a view of 500 the position is 2000 / 4500, about 0.44.
    const float o = cont.xMin() - e * itemTypeStart;
    if (total > view.width) return (view.xMin() - o) / (total - view.width);
    return view.xMin() > o ? 1.0f : 0.0f;
  }
  // Vertically the list begins at the top and y grows upwards, so the signs are mirrored and 0
  // means the top.
  const float o = cont.yMax() + e * itemTypeStart;
  if (total > view.height) return (o - view.yMax()) / (total - view.height);
  return o > view.yMax() ? 1.0f : 0.0f;
}

void WendleRect::SetNormalized(int a, float value) {
  RectTransform* c = content.Get(*this);
  if (!c || std::isnan(value)) return;
  // The calculation below needs current sizes, so pending layout is brought up to date first.
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const int k = itemTypeEnd - itemTypeStart;
  if (totalCount < 1 || k <= 0) return;
  const engine::Rect view = viewBounds(), cont = contentBounds();
  const float e = Size(cont, a) / k;
  const float total = e * totalCount;
  float shift = 0;
  if (a == 0) {
    // The inverse of NormalizedOn. With the numbers there, a value of 0.5 wants the list to begin
    // 2250 left of the view instead of 2000, so the shift is −250.
    shift = view.xMin() - value * (total - view.width) - (cont.xMin() - e * itemTypeStart);
  } else {
    shift = -((cont.yMax() + e * itemTypeStart) - value * (total - view.height) - view.yMax());
  }
  if (std::fabs(shift) > 0.01f) {
    Vector2 p = c->anchoredPosition();
    At(p, a) += shift;
    c->SetAnchoredPosition(p);
    // Left-over speed would carry the content away from the position just set. The update that
    // follows exchanges the rows for the new place.
    At(velocity, a) = 0;
    UpdateBounds();
  }
}

void WendleRect::UpdateScrollbars(Vector2 offset) {
  for (int a = 0; a < 2; ++a) {
    engine::Scrollbar* bar = a == 0 ? horizontalScrollbar.Get(*this) : verticalScrollbar.Get(*this);
    if (!bar) continue;
    const float contentSize = Size(contentBounds(), a);
    float size = 1;
    // The visible part of the content times the share of items the content holds: a view of 500 on
    // 1000, with 10 of 50 items, gives 0.1. Overscroll shrinks the handle, and an endless or empty
    // list gets a full bar.
    if (contentSize > 0 && totalCount > 0)
      size = std::clamp((Size(viewBounds(), a) - std::fabs(On(offset, a))) / contentSize *
                            float(itemTypeEnd - itemTypeStart) / float(totalCount),
                        0.0f, 1.0f);
    bar->SetSize(size);
    // Set without notifying, so the bar's listeners do not take the list's own movement for a
    // user's input.
    bar->SetValueWithoutNotify(NormalizedOn(a));
  }
}

void WendleRect::UpdateScrollbarVisibility() {
  const auto apply = [this](int a, engine::Scrollbar* bar, ScrollbarVisibility mode, float spacing) {
    if (!bar) return;
    // The small margin keeps rounding differences from switching the bar on and off.
    const bool needed = Size(contentBounds(), a) > Size(viewBounds(), a) + 0.01f;
    const bool shown = mode == ScrollbarVisibility::Permanent || needed;
    if (bar->node()->activeSelf() != shown) bar->node()->SetActive(shown);
    if (mode != ScrollbarVisibility::AutoHideAndExpandViewport) return;
    // A hidden bar gives the viewport its room.
    RectTransform* vp = viewport.Get(*this);
    auto* barRect = dynamic_cast<RectTransform*>(bar->transform());
    if (!vp || !barRect) return;
    Vector2 sd = vp->sizeDelta();
    const float room = a == 0 ? barRect->rect().height : barRect->rect().width;
    // A bar takes room on the other axis: a horizontal one costs height. A bar 20 thick with
    // spacing −3 sets the size delta to −17.
    At(sd, 1 - a) = shown ? -(room + spacing) : 0;
    if (sd != vp->sizeDelta()) vp->SetSizeDelta(sd);
  };
  apply(0, horizontalScrollbar.Get(*this), horizontalScrollbarVisibility, horizontalScrollbarSpacing);
  apply(1, verticalScrollbar.Get(*this), verticalScrollbarVisibility, verticalScrollbarSpacing);
}

void WendleRect::EnsureLayoutHasRebuilt() {
  // Forces a canvas update only before the first rebuild since enabling, and not from within a
  // layout rebuild, which would re-enter it.
  if (!layoutRebuilt_ && !engine::CanvasRebuildRegistry::isRebuildingLayout()) engine::CanvasRebuildRegistry::UpdateNow();
}

void WendleRect::LateUpdate() {
  if (!content.Get(*this)) return;
  // Layout comes first because the bars' visibility is decided from the measured bounds, and the
  // base class scrolls after both.
  EnsureLayoutHasRebuilt();
  UpdateScrollbarVisibility();
  ScrollView::LateUpdate();
}

void WendleRect::Rebuild(engine::CanvasUpdate stage) {
  if (stage != engine::CanvasUpdate::PostLayout) return;
  // Cells are created and returned outside the rebuild; here the bounds are only measured.
  withoutItems_ = true;
  UpdateBounds();
  withoutItems_ = false;
  UpdateScrollbars({});
  RecordPrevious();
  layoutRebuilt_ = true;
}

void WendleRect::OnEnable() {
  ScrollView::OnEnable();
  engine::CanvasRebuildRegistry::RegisterForLayoutRebuild(*this);
}

void WendleRect::OnDisable() {
  engine::CanvasRebuildRegistry::Unregister(*this);
  ScrollView::OnDisable();
  // Makes the next LateUpdate or SetNormalized after enabling bring the layout up to date before
  // using sizes.
  layoutRebuilt_ = false;
  velocity = {};
  if (RectTransform* r = rectTransform()) engine::LayoutHelper::MarkLayoutForRebuild(*r);
}

// ---- the two lists ----

float WendleVerticalRect::GetSize(RectTransform& cell) {
  // One spacing is included, so the sizes of successive rows add up to the distance they cover. In
  // a grid the fixed cell size counts, not the cell's preferred height.
  const float spacing = contentSpacing();
  if (engine::GridLayoutGroup* g = grid()) return spacing + g->cellSize().y;
  return spacing + engine::LayoutHelper::GetPreferredHeight(cell);
}

float WendleHorizontalRect::GetSize(RectTransform& cell) {
  const float spacing = contentSpacing();
  if (engine::GridLayoutGroup* g = grid()) return spacing + g->cellSize().x;
  return spacing + engine::LayoutHelper::GetPreferredWidth(cell);
}

void WendleVerticalRect::Awake() {
  // Set before the content is looked at, so the direction holds even without one. A grid with
  // another constraint is only reported, and the list carries on.
  directionSign = -1;
  RectTransform* c = content.Get(*this);
  auto* g = c ? c->node()->GetComponent<engine::GridLayoutGroup>() : nullptr;
  if (g && g->constraint() != engine::GridLayoutGroup::Constraint::FixedColumnCount)
    engine::Log::Error("[WendleRect] a vertical list's grid must have a fixed column count");
}

void WendleHorizontalRect::Awake() {
  directionSign = 1;
  RectTransform* c = content.Get(*this);
  auto* g = c ? c->node()->GetComponent<engine::GridLayoutGroup>() : nullptr;
  if (g && g->constraint() != engine::GridLayoutGroup::Constraint::FixedRowCount)
    engine::Log::Error("[WendleRect] a horizontal list's grid must have a fixed row count");
}

namespace {

// Rows at one edge: added while the view reaches past the content, removed while the content
// reaches past the view by more than the slack; the content's edge counts as moved by the rows
// already added or removed.
bool KeepEdge(float past, float slack, float (WendleRect::*add)(), float (WendleRect::*remove)(), WendleRect& list) {
  bool changed = false;
  if (past > 0) {
    float size = 0;
    for (float s; (s = (list.*add)()) > 0;) {
      size += s;
      changed = true;
      // A gap of 250 with rows of 100 takes three: after two, 250 still exceeds 200. Rows are not
      // measured again in between, so the running sum stands in for the moved edge.
      if (!(past > size)) break;
    }
  } else if (-past > slack) {
    float size = 0;
    for (float s; (s = (list.*remove)()) > 0;) {
      size += s;
      changed = true;
      // With 350 beyond the view, slack 110 and rows of 100, three rows go and 50 stays beyond.
      // Slack above a row's length keeps removal from opening a gap.
      if (!(-past > slack + size)) break;
    }
  }
  return changed;
}

}  // namespace

bool WendleVerticalRect::UpdateItems(const engine::Rect& view, const engine::Rect& content) {
  // Far end (bottom): how far the view reaches below the content; near end (top) above it.
  bool changed = KeepEdge(content.yMin() - view.yMin(), threshold, &WendleRect::NewItemAtEnd,
                          &WendleRect::DeleteItemAtEnd, *this);
  // `|=` runs this call even when the far end already changed, so both edges are tended in one
  // pass, from the same rectangles.
  changed |= KeepEdge(view.yMax() - content.yMax(), threshold, &WendleRect::NewItemAtStart,
                      &WendleRect::DeleteItemAtStart, *this);
  return changed;
}

// The far end is on the right here and the near end on the left.
bool WendleHorizontalRect::UpdateItems(const engine::Rect& view, const engine::Rect& content) {
  bool changed = KeepEdge(view.xMax() - content.xMax(), threshold, &WendleRect::NewItemAtEnd,
                          &WendleRect::DeleteItemAtEnd, *this);
  changed |= KeepEdge(content.xMin() - view.xMin(), threshold, &WendleRect::NewItemAtStart,
                      &WendleRect::DeleteItemAtStart, *this);
  return changed;
}

void InitOnStart::Start() {
  // Fills the list on the same node from its first item. RefillCells does nothing if the prefab
  // source or content is not set by then.
  if (auto* list = node()->GetComponent<WendleRect>()) list->RefillCells(0);
}

}  // namespace hostui
