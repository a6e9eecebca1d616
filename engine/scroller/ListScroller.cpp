/*
 * Turns the data source's cell lengths into running offsets and keeps views only for the cells
 * near the viewport. ReloadData lays the cells out, sets the position and refreshes; after that,
 * movement reaches Sync through UpdateBounds and LateUpdate, and Sync wraps a looped list and
 * refreshes when the position has changed. RefreshVisible recycles the views that leave into pools
 * by identifier before asking the source for new ones, so that GetCellView can hand the same views
 * out again. The counters quiet_ and refreshing_ keep content moves and handlers from re-entering
 * this cycle.
 */
#include "engine/scroller/ListScroller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/KindCast.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTemplate.h"
#include "engine/scroller/ListCellView.h"
#include "engine/scroller/ListDataSource.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Holds a counter up for a scope, exceptions included.
struct Hold {
  explicit Hold(int& n) : n_(n) { ++n_; }
  ~Hold() { --n_; }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  // A reference to a count, not a flag, so holds can nest: the guarded state ends only when the
  // outermost one is gone.
  int& n_;
};

}  // namespace

ListScroller::ListScroller() = default;
ListScroller::~ListScroller() = default;

// A source that is also an engine Object is followed through a handle; any other is kept as a bare
// pointer, so its owner must keep it alive or set null here first. Nothing is reloaded: the shown
// cells stay until ReloadData.
void ListScroller::SetDataSource(ListDataSource* source) {
  source_ = source;
  auto* object = dynamic_cast<Object*>(source);
  sourceIsObject_ = object != nullptr;
  sourceLife_ = object;
}

ListDataSource* ListScroller::dataSource() const {
  // An empty handle alone is ambiguous, since a source that is no Object never fills it; the flag
  // tells that case from a destroyed source.
  if (sourceIsObject_ && !sourceLife_) return nullptr;
  return source_;
}

float ListScroller::viewLength() {
  RectTransform* view = viewRect();
  return view ? (axis() == 1 ? view->rect().height : view->rect().width) : 0;
}

float ListScroller::scrollSize() { return std::max(0.0f, contentLength_ - viewLength()); }

// Scrolling forward moves vertical content up (y grows) but horizontal content left (x falls),
// hence the sign: an x of -120 is position 120.
float ListScroller::scrollPosition() {
  RectTransform* c = content.Get(*this);
  if (!c) return 0;
  return axis() == 1 ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

float ListScroller::normalizedScrollPosition() {
  const float size = scrollSize();
  return size > 0 ? std::clamp(scrollPosition() / size, 0.0f, 1.0f) : 0.0f;
}

// Does not clamp. UpdateBounds at the end also runs Sync unless quiet_ is held, so handlers may
// run before this returns.
void ListScroller::SetPositionRaw(float position) {
  RectTransform* c = content.Get(*this);
  if (!c) return;
  Vector2 a = c->anchoredPosition();
  (axis() == 1 ? a.y : a.x) = axis() == 1 ? position : -position;
  c->SetAnchoredPosition(a);
  UpdateBounds();
}

// Ignores NaN and infinities. A looping list is not clamped, because Wrap brings the position back
// to the middle copy. The move has already synced once by way of UpdateBounds; the Sync after
// StopMovement reports a glide that ended here.
void ListScroller::SetScrollPosition(float position) {
  if (!std::isfinite(position)) return;
  if (!loop_) position = std::clamp(position, 0.0f, scrollSize());
  SetPositionRaw(position);
  StopMovement();
  Sync();
}

int ListScroller::DataIndexOf(int cellIndex) const { return dataCount_ > 0 ? cellIndex % dataCount_ : 0; }

const std::string& ListScroller::IdentifierOf(const ListCellView& view) const {
  return view.cellIdentifier.empty() ? view.node()->name() : view.cellIdentifier;
}

// Rebuilds sizes_, starts_ and the content length from the source. Lengths 10, 20, 30 with spacing
// 5, paddingStart 2 and paddingEnd 4 give starts 2, 17, 42 and a closing offset of 77; the content
// is 77 - 5 + 4 = 76 long, as no spacing follows the last cell.
void ListScroller::Layout() {
  ListDataSource* source = dataSource();
  const int n = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
  dataCount_ = n;
  const int copies = loop_ && n > 0 ? 3 : 1;
  const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(copies);
  sizes_.resize(count);
  for (int i = 0; i < n; ++i) {
    const float s = source->GetCellViewSize(*this, i);
    sizes_[static_cast<std::size_t>(i)] = s > 0 && std::isfinite(s) ? s : 0;  // NaN and negatives are 0
  }
  // The looped copies read their length n places back, so the source is asked once per data index
  // and the copies match exactly.
  for (std::size_t i = static_cast<std::size_t>(n); i < count; ++i) sizes_[i] = sizes_[i - static_cast<std::size_t>(n)];
  starts_.resize(count + 1);
  // Summed in double so that rounding does not pile up over a long list.
  double at = paddingStart;
  for (std::size_t i = 0; i < count; ++i) {
    starts_[i] = at;
    at += sizes_[i] + spacing;
  }
  starts_[count] = at;
  contentLength_ = static_cast<float>(count ? at - spacing + paddingEnd : paddingStart + paddingEnd);
  ApplyContentLength();
}

void ListScroller::ApplyContentLength() {
  vertical = axis() == 1;
  horizontal = axis() == 0;
  RectTransform* c = content.Get(*this);
  if (!c) return;
  // Anchors and pivot sit at the start edge and the content stretches across the other axis, so an
  // anchored position of 0 is scroll position 0 whatever the content's length.
  if (axis() == 1) {
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({1, 1});
    c->SetPivot({0.5f, 1});
    c->SetSizeDelta({0, contentLength_});
  } else {
    c->SetAnchorMin({0, 0});
    c->SetAnchorMax({0, 1});
    c->SetPivot({0, 0.5f});
    c->SetSizeDelta({contentLength_, 0});
  }
  UpdateBounds();
}

void ListScroller::ReloadData(float scrollPositionFactor) {
  // Held while the tables and the content change, so that moving the content does not sync against
  // a half-built layout. The optional lets it be released before the final refresh.
  std::optional<Hold> quiet(std::in_place, quiet_);
  ClearActive();
  Layout();
  const float factor = std::isfinite(scrollPositionFactor) ? std::clamp(scrollPositionFactor, 0.0f, 1.0f) : 0.0f;
  float position = factor * scrollSize();
  if (loop_ && dataCount_ > 0) {
    // While looping, the factor runs over the middle copy. With the three cells above, that copy
    // spans 77 to 152, so a factor of 0.5 gives 77 + 37.5 = 114.5.
    const double third = starts_[static_cast<std::size_t>(2 * dataCount_)] - starts_[static_cast<std::size_t>(dataCount_)];
    position = static_cast<float>(starts_[static_cast<std::size_t>(dataCount_)] + factor * third);
  }
  SetPositionRaw(position);
  StopMovement();
  // Recorded so that the next Sync does not take the reload for a scroll. RefreshVisible is then
  // called directly, because the cells must be rebuilt even when the position is unchanged.
  lastPosition_ = scrollPosition();
  quiet.reset();
  RefreshVisible();
}

// Either handler may destroy the view, hence the check after each. The view enters its pool last,
// so a handler that asks for a view cannot be given this one.
void ListScroller::Recycle(ListCellView* view) {
  if (cellViewWillRecycle) cellViewWillRecycle(view);
  if (view->isDestroyed()) return;
  view->active = false;
  view->node()->SetActive(false);
  if (cellViewVisibilityChanged) cellViewVisibilityChanged(view);
  if (view->isDestroyed()) return;
  PoolOf(IdentifierOf(*view), true)->emplace_back(view);
}

// Finds the pool by binary search, or inserts it in sorted order when `make` is set. The pointer
// holds only until the next insertion into recycled_. A stale lastPool_ does no harm, because both
// its range and its identifier are checked.
ListScroller::Pool* ListScroller::PoolOf(const std::string& id, bool make) {
  if (lastPool_ < recycled_.size() && recycled_[lastPool_].first == id) return &recycled_[lastPool_].second;
  auto at = std::lower_bound(recycled_.begin(), recycled_.end(), id,
                             [](const auto& pool, const std::string& key) { return pool.first < key; });
  if (at == recycled_.end() || at->first != id) {
    if (!make) return nullptr;
    at = recycled_.emplace(at, id, Pool{});
  }
  lastPool_ = static_cast<std::size_t>(at - recycled_.begin());
  return &at->second;
}

void ListScroller::ClearActive() {
  std::vector<Handle<ListCellView>> shown;
  // Swapped out first, so handlers run by Recycle can change active_ without disturbing this loop.
  shown.swap(active_);
  for (const auto& h : shown)
    if (ListCellView* v = h.get()) Recycle(v);
}

void ListScroller::ClearRecycled() {
  Pools pools;
  pools.swap(recycled_);
  for (auto& [id, pool] : pools)
    for (const auto& h : pool)
      if (ListCellView* v = h.get()) Object::Destroy(v->node());
}

void ListScroller::ClearAll() {
  ClearActive();
  ClearRecycled();
}

// A view destroyed while pooled leaves a dead handle, which is not counted here and is dropped
// when GetCellView pops it.
int ListScroller::recycledCount() const {
  int n = 0;
  for (const auto& [id, pool] : recycled_)
    for (const auto& h : pool) n += h ? 1 : 0;
  return n;
}

void ListScroller::SetLoop(bool on) {
  if (on == loop_) return;
  // Cell indices change meaning with the number of copies, so the data index at the view's start
  // is remembered and jumped back to after the reload. The offset within that cell is not kept.
  const int at = GetCellIndexAtPosition(scrollPosition());
  const int dataIndex = at >= 0 ? DataIndexOf(at) : -1;
  loop_ = on;
  ReloadData(0);
  if (dataIndex >= 0) JumpToDataIndex(dataIndex);
}

ListCellView* ListScroller::GetCellView(ListCellView* cellPrefab) {
  if (!cellPrefab || cellPrefab->isDestroyed()) return nullptr;
  if (Pool* found = PoolOf(IdentifierOf(*cellPrefab), false)) {
    Pool& pool = *found;
    while (!pool.empty()) {
      ListCellView* v = pool.back().get();
      pool.pop_back();
      if (v) return v;
    }
  }
  const std::string id = IdentifierOf(*cellPrefab);
  RectTransform* c = content.Get(*this);
  Node* copy = Instantiate(cellPrefab->node(), c ? c->node() : node());
  ListCellView* view = copy ? copy->GetComponent<ListCellView>() : nullptr;
  if (!view) {
    Log::Error("ListScroller: the copy of '" + cellPrefab->node()->name() + "' has no cell view");
    if (copy) Object::DestroyImmediate(copy);
    return nullptr;
  }
  // Fixes the template's identifier on the copy, whose own node name may differ, so that Recycle
  // returns it to the pool this template looks in.
  view->cellIdentifier = id;
  ++created_;
  return view;
}

void ListScroller::Place(ListCellView* view, int cellIndex) {
  view->cellIndex = cellIndex;
  view->dataIndex = DataIndexOf(cellIndex);
  view->active = true;
  RectTransform* c = content.Get(*this);
  if (c && view->node()->parent() != c->node()) view->node()->SetParent(c->node(), false);
  if (auto* r = KindCast<RectTransform>(view->transform())) {
    // Anchored and pivoted at the content's top left, so the cell's start is its offset directly,
    // negated for vertical lists because y points up. Only the length along the axis is
    // overwritten.
    r->SetAnchorMin({0, 1});
    r->SetAnchorMax({0, 1});
    r->SetPivot({0, 1});
    const auto start = static_cast<float>(cellStart(cellIndex));
    Vector2 size = r->sizeDelta();
    if (axis() == 1) {
      size.y = cellSize(cellIndex);
      r->SetAnchoredPosition({0, -start});
    } else {
      size.x = cellSize(cellIndex);
      r->SetAnchoredPosition({start, 0});
    }
    r->SetSizeDelta(size);
  }
  if (cellViewVisibilityChanged) cellViewVisibilityChanged(view);
}

// Takes the last cell starting at or before the position. With starts 2, 17, 42, position 20 gives
// cell 1; position 14, in the gap after cell 0, still gives 0. The closing offset is left out of
// the search.
int ListScroller::GetCellIndexAtPosition(float position) const {
  const int count = cellCount();
  if (count == 0) return -1;
  const auto end = starts_.begin() + count;
  const int i = static_cast<int>(std::upper_bound(starts_.begin(), end, double(position)) - starts_.begin()) - 1;
  return std::clamp(i, 0, count - 1);
}

namespace {

// The first index of [0, count) where `below` turns false (count when it never does), for a
// `below` that holds on a prefix: a bracket grown from `from` in doubling steps, then halved.
// Costs the logarithm of the distance from `from`, not of count.
template <class Below>
int PartitionFrom(int from, int count, Below below) {
  // `from` must be a valid index, as it is tested without a range check. From 10 with the answer
  // at 17, the upward probes are 11, 12, 14 and 18, which leaves 15 to 18 to halve.
  int lo = from, hi = from;
  if (below(from)) {
    lo = hi = from + 1;
    for (int step = 1; hi < count && below(hi); step *= 2) {
      lo = hi + 1;
      hi = std::min(count, hi + step);
    }
  } else {
    for (int step = 1; lo > 0 && !below(lo - 1); step *= 2) {
      hi = lo - 1;
      lo = std::max(0, lo - step);
    }
  }
  while (lo < hi) {  // below(lo − 1) holds (or lo is 0); hi is count or fails below
    const int mid = lo + (hi - lo) / 2;
    if (below(mid)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

}  // namespace

// Needs at least one cell. The result is the first cell whose end lies beyond `lo`, or the last
// cell when none does.
int ListScroller::FirstAtOrAfter(double lo, int hint) const {
  const int count = cellCount();
  const auto begin = starts_.begin(), end = starts_.begin() + count;
  int after;  // the first cell starting beyond lo
  // With spacing ≥ 0 the offsets never decrease, so the search may start near the hint; the
  // answer is the same wherever it starts.
  if (spacing >= 0 && hint >= 0)
    after = PartitionFrom(std::min(hint, count - 1), count, [&](int i) { return !(lo < starts_[static_cast<std::size_t>(i)]); });
  else
    after = static_cast<int>(std::upper_bound(begin, end, lo) - begin);
  int first = std::max(0, after - 1);
  // When `lo` falls in the gap after a cell, that cell is already out of view. With starts 2 and
  // 17 and a first length of 10, a `lo` of 14 is past the end at 12, so cell 1 is taken.
  if (first + 1 < count && starts_[static_cast<std::size_t>(first)] + sizes_[static_cast<std::size_t>(first)] <= lo) ++first;
  return first;
}

void ListScroller::RefreshVisible() {
  if (refreshing_) return;  // a view handed out during a refresh asked for another
  Hold busy(refreshing_);
  const int count = cellCount();
  // This empty range stands when there are no cells or no content, and then every shown view is
  // recycled.
  int first = 0, last = -1;
  if (count > 0 && content.Get(*this)) {
    const float p = scrollPosition();
    const double lo = double(p) - lookAheadBefore, hi = double(p) + viewLength() + lookAheadAfter;
    first = FirstAtOrAfter(lo, searchHint_);
    // `last` is the last cell starting before `hi`. At position 0 with a view of 40 and starts 2,
    // 17, 42, cells 0 and 1 are shown.
    if (spacing >= 0) {
      last = PartitionFrom(first, count, [&](int i) { return starts_[static_cast<std::size_t>(i)] < hi; }) - 1;
    } else {
      const auto begin = starts_.begin(), end = starts_.begin() + count;
      last = static_cast<int>(std::lower_bound(begin, end, hi) - begin) - 1;
    }
    searchHint_ = first;
  }
  // Views that stay keep their place; the others go back to their pools first, so the
  // entering cells can reuse them. The scratch lists keep their capacity: no allocation.
  const int span = std::max(0, last - first + 1);
  std::vector<Handle<ListCellView>>& next = next_;
  std::vector<Handle<ListCellView>>& shown = shown_;
  next.assign(static_cast<std::size_t>(span), nullptr);
  shown.clear();
  // From here until the end active_ is empty, so a handler or source that calls activeCellViews
  // during a refresh gets nothing.
  shown.swap(active_);
  for (const auto& h : shown) {
    ListCellView* v = h.get();
    if (!v) continue;
    // The last condition lets only one view keep a cell; a second one claiming the same index is
    // recycled.
    if (v->cellIndex >= first && v->cellIndex <= last && v->cellIndex < count && !next[static_cast<std::size_t>(v->cellIndex - first)])
      next[static_cast<std::size_t>(v->cellIndex - first)] = v;
    else
      Recycle(v);
  }
  ListDataSource* source = dataSource();
  for (int i = 0; i < span; ++i) {
    auto& slot = next[static_cast<std::size_t>(i)];
    if (slot || !source) continue;
    const int cellIndex = first + i;
    ListCellView* v = source->GetCellView(*this, DataIndexOf(cellIndex), cellIndex);
    // A source may decline a cell. The slot stays empty, is left out of active_, and is asked for
    // again at the next refresh.
    if (!v || v->isDestroyed()) continue;
    slot = v;
    Place(v, cellIndex);
  }
  for (auto& h : next)
    if (h) active_.push_back(std::move(h));
  next.clear();
  shown.clear();
}

// Moves the position by one copy's length when it leaves the middle copy. With that copy at 77 to
// 152, position 160 becomes 85, which is 8 into the same data cell as before. A zero length is
// skipped, as no shift could help.
void ListScroller::Wrap() {
  if (!loop_ || dataCount_ == 0) return;
  const std::size_t n = static_cast<std::size_t>(dataCount_);
  const double third = starts_[2 * n] - starts_[n];
  if (third <= 0) return;
  const double p = scrollPosition();
  double shift = 0;
  if (p < starts_[n]) shift = third;
  else if (p > starts_[2 * n]) shift = -third;
  if (shift == 0) return;
  const auto d = static_cast<float>(shift);
  ShiftContent(axis() == 1 ? Vector2{0, d} : Vector2{-d, 0});
  UpdateBounds();
}

void ListScroller::UpdateBounds() {
  ScrollView::UpdateBounds();
  if (quiet_ == 0) Sync();
}

void ListScroller::Sync() {
  // Wrap moves the content and calls UpdateBounds, which would otherwise start another Sync from
  // inside this one.
  Hold quiet(quiet_);
  if (loop_) Wrap();
  const float p = scrollPosition();
  if (p != lastPosition_) {
    // Stored before the refresh and the handler, so a nested Sync at the same position does not
    // report it twice. The initial -1 makes a first sync at position 0 count as a change.
    lastPosition_ = p;
    RefreshVisible();
    if (scrollerScrolled) scrollerScrolled(this, axis() == 1 ? Vector2{0, p} : Vector2{p, 0}, normalizedScrollPosition());
  }
  const bool moving = dragging() || (axis() == 1 ? velocity.y : velocity.x) != 0;
  if (moving != scrolling_) {
    scrolling_ = moving;
    if (scrollerScrollingChanged) scrollerScrollingChanged(this, moving);
  }
}

void ListScroller::LateUpdate() {
  ScrollView::LateUpdate();
  Sync();
}

void ListScroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                                   int /*tweenType*/, float /*tweenTime*/, const std::function<void()>& completion,
                                   LoopJumpDirection loopJumpDirection) {
  if (dataCount_ > 0) {
    dataIndex = std::clamp(dataIndex, 0, dataCount_ - 1);
    const float view = viewLength();
    // The scroll position that meets both offsets. For a cell at 42 of length 30 in a view of 40,
    // offsets of 0.5 and no spacing give 42 - 20 + 15 = 37, which puts the cell's middle, 57, at
    // the view's middle.
    auto target = [&](int cellIndex) {
      const float length = cellSize(cellIndex) + (useSpacing ? spacing : 0);
      return static_cast<float>(cellStart(cellIndex) - double(scrollerOffset) * view + double(cellOffset) * length);
    };
    float position = target(dataIndex);
    int cell = dataIndex;
    if (loop_) {
      const float now = scrollPosition();
      float best = std::numeric_limits<float>::max();
      float before = -std::numeric_limits<float>::max(), after = std::numeric_limits<float>::max();
      // Tries the cell in all three copies. A target equal to the current position counts as both
      // before and after, so Up or Down then stays put; with no copy on the wanted side, the
      // closest is used.
      for (int k = 0; k < 3; ++k) {
        const float t = target(dataIndex + k * dataCount_);
        if (std::fabs(t - now) < best) best = std::fabs(t - now), position = t, cell = dataIndex + k * dataCount_;
        if (t <= now) before = std::max(before, t);
        if (t >= now) after = std::min(after, t);
      }
      if (loopJumpDirection == LoopJumpDirection::Up && before > -std::numeric_limits<float>::max()) position = before;
      if (loopJumpDirection == LoopJumpDirection::Down && after < std::numeric_limits<float>::max()) position = after;
    }
    searchHint_ = cell;  // the view lands at or near this cell: the search starts there
    SetScrollPosition(position);
  }
  // Called before the jump returns, and also when there are no cells, so a caller waiting on it is
  // not left hanging.
  if (completion) completion();
}

std::vector<ListCellView*> ListScroller::activeCellViews() const {
  std::vector<ListCellView*> out;
  for (const auto& h : active_)
    if (ListCellView* v = h.get()) out.push_back(v);
  return out;
}

// Searches the shown cells only. While looping, two copies of one data index can be shown, and the
// first in cell order is returned.
ListCellView* ListScroller::GetCellViewAtDataIndex(int dataIndex) const {
  for (const auto& h : active_)
    if (ListCellView* v = h.get(); v && v->dataIndex == dataIndex) return v;
  return nullptr;
}

void ListScroller::RefreshActiveCellViews() {
  // Works on a copied list, because RefreshCellView may scroll or reload and so change active_.
  for (ListCellView* v : activeCellViews())
    if (!v->isDestroyed()) v->RefreshCellView();
}

}  // namespace engine
