#include "ui/lists/UIGridView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneEpochs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "ui/lists/DecimalName.h"
#include "ui/lists/ListNodes.h"

namespace hostui {
namespace {

// Cells hang from the content's top-left corner, so resizing the content never moves them.
void PinTopLeft(engine::RectTransform& r) {
  r.SetAnchorMin({0, 1});
  r.SetAnchorMax({0, 1});
  r.SetPivot({0, 1});
}

// Nothing below the node hears a switch: no behaviour to tell (OnEnable, OnDisable, routines).
bool Quiet(const engine::Node& n) {
  for (const auto& c : n.componentsInPlace())
    if (engine::Behaviour::Of(c.get())) return false;
  for (int i = 0; i < n.childCount(); ++i)
    if (!Quiet(*n.GetChild(i))) return false;
  return true;
}

// A scroll changes a line's few cells: an insertion sort, without the library sort's set-up.
void SortFew(std::vector<int>& v) {
  if (v.size() > 16) return std::sort(v.begin(), v.end());
  for (std::size_t i = 1; i < v.size(); ++i) {
    const int x = v[i];
    std::size_t j = i;
    for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

int Lines(int count, int perLine) {
  return static_cast<int>(std::ceil(static_cast<double>(count) / static_cast<double>(perLine)));
}

}  // namespace

engine::Transform* UIGridView::itemTransform() {
  engine::Node* n = item.Get(*this);
  return n ? n->transform() : nullptr;
}

void UIGridView::SetItemTransform(engine::Transform* t) { item.Set(t ? t->node() : nullptr); }

std::vector<engine::Transform*> UIGridView::cells() const {
  std::vector<engine::Transform*> out;
  for (const Cell& c : items_)
    if (engine::Transform* t = c.transform.get()) out.push_back(t);
  return out;
}

void UIGridView::Start() {
  if (maxPerLine == 0) maxPerLine = 1;
  items_.clear();
  contains_.clear();
  outOfContains_.clear();
  engine::ScrollView* view = GetComponent<engine::ScrollView>();
  scrollRect_ = view;
  if (!view) return LogRefusal("UIGridView", node(), "no scroll view on the node");
  engine::RectTransform* c = view->content.Get(*view);
  content_ = c;
  if (!c) {
    engine::Log::Info("ScrollRect " + view->node()->name() + " Has No Content, Please Check And Retry.");
    return;
  }
  if (engine::Transform* tpl = itemTransform()) SetItem(tpl);
  c->SetAnchorMin({0, 1});
  c->SetAnchorMax({0, 1});
  c->SetPivot({0, 1});
  ReBuild();
}

void UIGridView::SetItem(engine::Transform* tpl) {
  if (!tpl) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(tpl);
  if (!rect) return LogRefusal("UIGridView", node(), "the cell template '" + tpl->node()->name() + "' is not a UI node");
  item.Set(tpl->node());
  PinTopLeft(*rect);
  itemSize_ = rect->rect().size();
}

bool UIGridView::Usable(const char* what) {
  if (maxPerLine <= 0 || !(itemSize_.x > 0) || !(itemSize_.y > 0)) {
    LogRefusal("UIGridView", node(),
               std::string(what) + " refused: maxPerLine " + std::to_string(maxPerLine) + ", cell " +
                   NumberText(itemSize_.x) + " x " + NumberText(itemSize_.y));
    return false;
  }
  return true;
}

void UIGridView::ReBuild() {
  engine::ScrollView* view = scrollRect_.get();
  engine::RectTransform* c = content_.get();
  if (!view || !c || !item.Get(*this)) return;
  if (!Usable("ReBuild")) return;
  items_.clear();
  seen_ = false;
  mapped_ = false;
  for (engine::Node* child : c->node()->children()) child->SetActive(false);
  const auto m = static_cast<float>(maxPerLine);
  if (arrangement == Vertical) {
    totalCount_ = static_cast<int>(std::ceil(viewPort.y / itemSize_.y)) + 1;
    startPos_.y = -marginTop;
    switch (horizontalAlign) {
      case Left: startPos_.x = marginLeft; break;
      case Center: startPos_.x = viewPort.x * 0.5f - (itemSize_.x * m + columuSpace * (m - 1)) * 0.5f; break;
      case Right: startPos_.x = viewPort.x - marginRight - itemSize_.x * m - columuSpace * (m - 1); break;
      default: startPos_.x = 0; break;
    }
  } else if (arrangement == Horizontal) {
    totalCount_ = static_cast<int>(std::ceil(viewPort.x / itemSize_.x)) + 1;
    startPos_.x = marginLeft;
    switch (verticalAlign) {
      case Top: startPos_.y = -marginTop; break;
      case Middle: startPos_.y = -(viewPort.y * 0.5f - (itemSize_.y * m + rowSpace * (m - 1)) * 0.5f); break;
      case Bottom: startPos_.y = -(viewPort.y - marginBottom - itemSize_.y * m - rowSpace * (m - 1)); break;
      default: startPos_.y = 0; break;
    }
  } else {
    totalCount_ = 0;
  }
  SetChildCount(childCount, false);
  BackTop();
  view->onValueChanged.RemoveAllListeners();
  engine::Handle<UIGridView> self(this);
  view->onValueChanged.AddListener([self](engine::Vector2) {
    if (UIGridView* g = self.get()) g->OnScrolled();
  });
}

void UIGridView::MakeCells(int limit) {
  engine::RectTransform* c = content_.get();
  engine::Node* tpl = item.Get(*this);
  for (int i = static_cast<int>(items_.size()); i < limit; ++i) {
    engine::Node* cell = nullptr;
    if (c && c->node()->childCount() > i) {
      cell = c->node()->GetChild(i);
    } else if (tpl && c) {
      cell = CloneKeepingWorld(*tpl, c->node());
      if (cell) cell->transform()->SetLocalScale({1, 1, 1});
    }
    if (!cell) return;
    seen_ = false;  // a taken-over cell is read afresh
    mapped_ = false;
    if (engine::RectTransform* r = RectOf(cell)) PinTopLeft(*r);
    items_.emplace_back().transform = cell->transform();
    Name(items_.back(), *cell, i);
    cell->transform()->SetLocalPosition(GridPosition(i));
  }
}

void UIGridView::SetChildCount(int count, bool /*flag*/) {
  childCount = std::max(count, 0);
  if (totalCount_ < 1) return;
  if (maxPerLine <= 0) return;
  MakeCells(std::min(count, totalCount_ * maxPerLine));
  engine::RectTransform* c = content_.get();
  if (!c) return;
  const auto lines = static_cast<float>(Lines(childCount, maxPerLine));
  if (arrangement == Vertical) {
    const float height = marginTop + marginBottom + lines * itemSize_.y + (lines - 1) * rowSpace;
    c->SetSizeDelta({viewPort.x, height});
    const engine::Vector2 a = c->anchoredPosition();
    if (height > viewPort.y && a.y > height - viewPort.y) c->SetAnchoredPosition({a.x, height - viewPort.y});
  } else if (arrangement == Horizontal) {
    const float width = marginLeft + marginRight + lines * itemSize_.x + (lines - 1) * columuSpace;
    c->SetSizeDelta({width, viewPort.y});
    const engine::Vector2 a = c->anchoredPosition();
    if (width > viewPort.x && a.x < viewPort.x - width) c->SetAnchoredPosition({viewPort.x - width, a.y});
  }
  Refresh(CurrentLine(), true);
}

void UIGridView::AddChild(int index) {
  if (index < 0) return;
  SetChildCount(childCount + 1, false);
}

void UIGridView::RemoveChild(int index) {
  if (index < 0 || index >= childCount) return;
  SetChildCount(childCount - 1, false);
}

engine::Vector3 UIGridView::GridPosition(int index) const {
  const int m = std::max(maxPerLine, 1);
  return GridPosition(index / m, index % m);
}


int UIGridView::CurrentLine() const {
  const engine::RectTransform* c = content_.get();
  if (!c) return 0;
  float p = 0, step = 0;
  if (arrangement == Vertical) {
    const float y = c->anchoredPosition().y;
    p = y > -0.1f ? y : -0.1f - marginTop;
    step = rowSpace + itemSize_.y;
  } else if (arrangement == Horizontal) {
    const float x = c->anchoredPosition().x;
    p = x < 0.1f ? x : 0.1f - marginLeft;
    step = columuSpace + itemSize_.x;
  } else {
    return 0;
  }
  if (!(step > 0)) return 0;
  return static_cast<int>(std::floor(std::fabs(p) / step));
}

void UIGridView::OnScrolled() {
  const int line = CurrentLine();
  if (line != scrollLineIndex_) Refresh(line, false);
}

int UIGridView::IndexOf(Cell& cell, engine::Node& n) {
  if (cell.read && n.nameRevision() == cell.revision) return cell.index;
  const std::string& name = n.name();
  cell.revision = n.nameRevision();
  cell.read = true;
  const std::optional<std::int32_t> named = ReadDecimalName(name);
  cell.index = named.value_or(-1);
  if (!named && !cell.badNameLogged) {
    cell.badNameLogged = true;
    NoteSwitches();
    LogRefusal("UIGridView", node(), "cell '" + name + "' is not named with a data index; taken as free");
  }
  return cell.index;
}

bool UIGridView::Unchanged() const {
  return seen_ && engine::LookupEpoch() == seenLookup_ && engine::StructureEpoch() == seenStructure_;
}

// A switch or a rename bumps the lookup epoch (at least once, by its contract). The records
// stay trusted only when that one bump is all that moved: a behaviour's OnEnable or OnDisable
// run by the switch may rename, switch or destroy anything.
//
// A cell without behaviours is switched by its flags alone and the change noted once, by the
// next rename or before the next outside code (a fill, a log line, the refresh's end), so a
// cell switched off and taken again costs two flag flips.
void UIGridView::Switch(Cell& cell, engine::Node& n, bool on) {
  if (n.SetActiveUnnoted(on)) {
    unnoted_ = true;
    cell.on = on;
    return;
  }
  const bool trusted = Unchanged();
  n.SetActive(on);
  cell.on = n.activeSelf();
  if (trusted) ++seenLookup_;
}

void UIGridView::NoteSwitches() {
  if (!unnoted_) return;
  unnoted_ = false;
  const bool trusted = Unchanged();
  engine::NoteLookupChange();
  if (trusted) ++seenLookup_;
}

// Names the cell with its data index, formatted straight into the name the node takes over.
void UIGridView::Name(Cell& cell, engine::Node& n, int index) {
  std::string text(11, '\0');  // a 32-bit int's longest decimal: the short-string buffer
  text.resize(static_cast<std::size_t>(std::to_chars(text.data(), text.data() + text.size(), index).ptr - text.data()));
  cell.index = index;
  cell.read = true;
  cell.badNameLogged = false;
  const bool trusted = Unchanged();
  n.SetName(std::move(text));
  unnoted_ = false;  // the rename noted the lookup change
  cell.revision = n.nameRevision();
  if (trusted) ++seenLookup_;
}

void UIGridView::AddChangeItemListener(const script::Lang_Action_Engine_Transform_int& fill) {
  if (refreshing_ > 0) retired_.push_back(std::move(handle_));
  handle_ = fill;
}

// Calls the fill callback without taking the delegate's own hold on its entries (two atomic
// counts a call): one replaced meanwhile waits in retired_ until the refresh is over.
void UIGridView::Fill(engine::Transform* t, int index) {
  const std::size_t n = handle_.size();
  if (n == 0) return;
  NoteSwitches();
  const auto* entries = &handle_.entry(0);
  for (std::size_t i = 0; i < n; ++i) entries[i].method(entries[i].target.get(), t, index);
}

void UIGridView::Refresh(int line, bool forced) {
  if (line < 0 || totalCount_ < 1) return;
  if (maxPerLine <= 0) return void(Usable("the refresh"));
  struct Running {
    UIGridView& grid;
    ~Running() {
      grid.NoteSwitches();
      if (--grid.refreshing_ == 0) grid.retired_.clear();
    }
  } running{*this};
  ++refreshing_;
  const unsigned generation = ++refreshes_;
  // A script may have written childCount without SetChildCount: make what the window needs.
  if (const int limit = std::min(childCount, totalCount_ * maxPerLine); static_cast<int>(items_.size()) < limit)
    MakeCells(limit);
  const int oldStart = startIndex_, oldEnd = endIndex_;
  const bool mapped = mapped_;
  mapped_ = false;
  startIndex_ = line * maxPerLine;
  endIndex_ = std::min(maxPerLine * (line + totalCount_), childCount);
  if (!mapped || forced || !Shift(oldStart, oldEnd, generation)) {
    Scan(Unchanged() ? items_.size() : 0);
    Assign(forced, generation);
  }
  scrollLineIndex_ = line;
}

// Step one of a refresh over every cell, in list order: each cell's index is read from its
// name (from its record for the first `trusted` cells while the scene's epochs stand still),
// and a cell is switched off outside the window and on inside it.
void UIGridView::Scan(std::size_t trusted) {
  // One slot past the window takes the writes of cells outside it, so the walk needs no
  // branch per cell; the free list is written the same way and cut to length after.
  contains_.assign(static_cast<std::size_t>(std::max(0, endIndex_ - startIndex_)) + 1, -1);
  outOfContains_.resize(items_.size());
  duplicated_ = false;
  if (trusted == 0) {
    seen_ = true;
    seenLookup_ = engine::LookupEpoch();
    seenStructure_ = engine::StructureEpoch();
  }
  bool records = trusted > 0;
  Cell* cells = items_.data();
  std::size_t count = items_.size();
  int* slots = contains_.data();
  int* frees = outOfContains_.data();
  auto start = static_cast<unsigned>(startIndex_), span = static_cast<unsigned>(contains_.size() - 1);
  std::size_t freeCount = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Cell& cell = cells[i];
    records = records && i < trusted;
    if (!records && cell.live) [[unlikely]] {
      if (engine::Transform* t = cell.transform.get()) {
        IndexOf(cell, *t->node());
        cell.on = t->node()->activeSelf();
        if (const std::uint64_t structure = engine::StructureEpoch(); cell.quietAt != structure) {
          cell.quiet = Quiet(*t->node());
          cell.quietAt = structure;
        }
      } else {  // destroyed: neither shown nor free, from now on
        cell.live = false;
        cell.on = false;
        cell.index = -1;
      }
    }
    // Unsigned: an index below the window (or −1) wraps far beyond it.
    const unsigned offset = static_cast<unsigned>(cell.index) - start;
    const bool inside = offset < span;
    if (cell.on != inside) [[unlikely]] {
      const int index = cell.index;
      Switch(cell, *cell.transform.get()->node(), inside);
      records = records && Unchanged();  // a callback of the switch may have changed any cell
      // ... or refreshed or rebuilt the grid: everything is looked up again.
      if (outOfContains_.size() < items_.size()) outOfContains_.resize(items_.size());
      cells = items_.data();
      count = items_.size();
      slots = contains_.data();
      frees = outOfContains_.data();
      start = static_cast<unsigned>(startIndex_);
      span = static_cast<unsigned>(contains_.size() - 1);
      const unsigned now = static_cast<unsigned>(index) - start;
      int& slot = slots[inside && now < span ? now : span];
      duplicated_ = duplicated_ || (inside && slot >= 0);
      slot = static_cast<int>(i);
      if (!inside && freeCount < outOfContains_.size()) frees[freeCount++] = static_cast<int>(i);
      continue;
    }
    int& slot = slots[inside ? offset : span];
    duplicated_ = duplicated_ || (inside && slot >= 0);
    slot = static_cast<int>(i);
    frees[freeCount] = static_cast<int>(i);
    freeCount += !inside && cell.live ? 1 : 0;
  }
  outOfContains_.resize(std::min(freeCount, outOfContains_.size()));
}

// Step two: every index of the window in turn; one shown is refilled when forced, one not
// shown takes the first free cell.
void UIGridView::Assign(bool forced, unsigned generation) {
  std::size_t nextFree = 0;
  bool covered = true;
  const int m = maxPerLine;
  int lineOf = startIndex_ / m, placeOf = startIndex_ % m;
  for (int index = startIndex_; index < endIndex_; ++index, placeOf = placeOf + 1 == m ? (++lineOf, 0) : placeOf + 1) {
    const auto slot = static_cast<std::size_t>(index - startIndex_);
    const int shown = slot + 1 < contains_.size() ? contains_[slot] : -1;
    if (shown >= 0) {
      if (!forced) continue;
      if (!handle_) continue;
      if (static_cast<std::size_t>(shown) >= items_.size()) continue;  // a callback rebuilt the grid
      if (engine::Transform* t = items_[static_cast<std::size_t>(shown)].transform.get()) Fill(t, index);
      continue;
    }
    if (!Take(index, GridPosition(lineOf, placeOf), nextFree)) {
      covered = false;
      break;  // never more cells than the window holds
    }
  }
  Settle(nextFree, covered, generation);
}

// The first free cell still standing (a callback may have destroyed one) shows `index`.
bool UIGridView::Take(int index, engine::Vector3 at, std::size_t& nextFree) {
  std::size_t free = 0;
  engine::Transform* t = nullptr;
  while (!t && nextFree < outOfContains_.size()) {
    free = static_cast<std::size_t>(outOfContains_[nextFree++]);
    if (free >= items_.size()) return false;  // a callback rebuilt the grid
    t = items_[free].transform.get();
  }
  if (!t) return false;
  engine::Node& n = *t->node();
  if (!n.activeSelf()) Switch(items_[free], n, true);
  if (free >= items_.size()) return false;  // a callback of the switch rebuilt the grid
  t->SetLocalPosition(at);
  Name(items_[free], n, index);
  const auto slot = static_cast<std::size_t>(index - startIndex_);
  if (slot + 1 < contains_.size()) contains_[slot] = static_cast<int>(free);
  Fill(t, index);
  return true;
}

// What the refresh leaves: contains_ maps every slot of the window to the cell showing it and
// outOfContains_ holds the cells still free. While that stands, no callback refreshed the grid
// meanwhile and no cell changed behind the records, the next scroll may start from it.
void UIGridView::Settle(std::size_t used, bool covered, unsigned generation) {
  outOfContains_.erase(outOfContains_.begin(),
                       outOfContains_.begin() + static_cast<std::ptrdiff_t>(std::min(used, outOfContains_.size())));
  mapped_ = covered && !duplicated_ && generation == refreshes_ && Unchanged();
}

// A scroll from a mapped window to one that overlaps it: only the cells whose index leaves,
// and free cells whose old name enters, change state; they are switched in list order, as the
// walk over every cell would, and only the indices that enter are assigned. False (nothing
// done) where it does not apply; a switch whose callbacks change the scene hands the rest to
// the full walk.
//
// A leaving cell that an entering index takes again in this same refresh would be switched
// off and straight on. Where no changing cell holds a behaviour and no fill callback is set,
// nothing could see either switch, and the cell simply stays on (a fill callback of an index
// entering before it would see it still on, under its old name and place).
bool UIGridView::Shift(int oldStart, int oldEnd, unsigned generation) {
  const int s = startIndex_, e = endIndex_;
  if (e <= s || oldEnd <= oldStart || s >= oldEnd || oldStart >= e) return false;
  if (contains_.size() != static_cast<std::size_t>(oldEnd - oldStart) + 1 || !Unchanged()) return false;
  // Changes as list position × 4 + 2 when the switch is left out + 1 when it is on, sorted:
  // list order.
  if (!(outOfContains_.empty() && e - s == oldEnd - oldStart && Roll(s - oldStart)) && !ShiftMap(oldStart, oldEnd))
    return false;
  duplicated_ = false;
  return ShiftSwitches(oldStart, oldEnd, generation);
}

// Shift's changes in general; false (nothing done) where two free cells carry one entering name.
bool UIGridView::ShiftMap(int oldStart, int oldEnd) {
  const int s = startIndex_, e = endIndex_;
  changes_.clear();
  bool quiet = !handle_;
  auto leave = [&](int from, int to) {
    for (int index = from; index < to; ++index)
      if (const int at = contains_[static_cast<std::size_t>(index - oldStart)]; at >= 0) {
        changes_.push_back(at * 4);
        quiet = quiet && items_[static_cast<std::size_t>(at)].quiet;
      }
  };
  leave(oldStart, std::min(oldEnd, s));
  leave(std::max(oldStart, e), oldEnd);
  const std::size_t leaving = changes_.size();
  for (const int at : outOfContains_) {
    const Cell& cell = items_[static_cast<std::size_t>(at)];
    if (cell.index < s || cell.index >= e) continue;
    for (std::size_t k = leaving; k < changes_.size(); ++k)  // two free cells of one name: the full walk
      if (items_[static_cast<std::size_t>(changes_[k] / 4)].index == cell.index) return false;
    changes_.push_back(at * 4 + 1);
    quiet = quiet && cell.quiet;
  }
  const int entering = std::max(0, std::min(oldStart, e) - s) + std::max(0, e - std::max(oldEnd, s)) -
                       static_cast<int>(changes_.size() - leaving);
  SortFew(changes_);
  // The new window's map, moved in place, and free list, before any switch runs a callback.
  const std::size_t oldSpan = contains_.size() - 1, span = static_cast<std::size_t>(e - s);
  const int from = std::max(s, oldStart), to = std::min(e, oldEnd);
  if (s >= oldStart) {
    std::copy(contains_.begin() + (from - oldStart), contains_.begin() + (to - oldStart), contains_.begin());
    contains_.resize(span + 1);
    std::fill(contains_.begin() + (to - s), contains_.end(), -1);
  } else {
    contains_.resize(std::max(oldSpan, span) + 1);
    std::copy_backward(contains_.begin() + (from - oldStart), contains_.begin() + (to - oldStart),
                       contains_.begin() + (to - s));
    std::fill(contains_.begin(), contains_.begin() + (from - s), -1);
    contains_.resize(span + 1);
    std::fill(contains_.begin() + (to - s), contains_.end(), -1);
  }
  for (const int change : changes_)
    if (change % 2) contains_[static_cast<std::size_t>(items_[static_cast<std::size_t>(change / 4)].index - s)] = change / 4;
  if (outOfContains_.empty()) {  // every cell was shown: the leaving ones are the free list
    nextFree_.clear();
    for (int& change : changes_) {
      if (quiet && static_cast<int>(nextFree_.size()) < entering) change += 2;  // taken again below
      nextFree_.push_back(change / 4);
    }
  } else {
    nextFree_.clear();
    std::size_t f = 0;
    auto keepFree = [&](std::size_t until) {
      for (; f < until; ++f) {
        const int free = outOfContains_[f];
        const int index = items_[static_cast<std::size_t>(free)].index;
        if (index < s || index >= e) nextFree_.push_back(free);
      }
    };
    for (int& change : changes_) {
      if (change % 2) continue;
      const int at = change / 4;
      keepFree(static_cast<std::size_t>(
          std::lower_bound(outOfContains_.begin() + static_cast<std::ptrdiff_t>(f), outOfContains_.end(), at) -
          outOfContains_.begin()));
      if (quiet && static_cast<int>(nextFree_.size()) < entering) change += 2;  // taken again below
      nextFree_.push_back(at);
    }
    keepFree(outOfContains_.size());
  }
  outOfContains_.swap(nextFree_);
  return true;
}

// Shift's changes where every cell is shown and the window moved by fewer slots than it spans:
// the cells of the slots that fall off are all that change, free in list order, and as many
// indices enter as leave, so each is taken again. False (nothing done) on a slot without a cell.
bool UIGridView::Roll(int moved) {
  const std::size_t span = contains_.size() - 1, n = static_cast<std::size_t>(moved > 0 ? moved : -moved);
  int* slots = contains_.data();
  const int* leaving = slots + (moved > 0 ? 0 : span - n);
  for (std::size_t k = 0; k < n; ++k)
    if (leaving[k] < 0) return false;
  // The free list was empty: the leaving cells, in list order, become it.
  outOfContains_.assign(leaving, leaving + n);
  SortFew(outOfContains_);
  bool quiet = !handle_;
  for (const int at : outOfContains_) quiet = quiet && items_[static_cast<std::size_t>(at)].quiet;
  changes_.resize(n);
  for (std::size_t k = 0; k < n; ++k) changes_[k] = outOfContains_[k] * 4 + (quiet ? 2 : 0);  // +2: taken again below
  if (moved > 0) {
    std::copy(slots + n, slots + span, slots);
    std::fill(slots + span - n, slots + span + 1, -1);
  } else {
    std::copy_backward(slots, slots + span - n, slots + span);
    std::fill(slots, slots + n, -1);
    slots[span] = -1;
  }
  return true;
}

// The rest of Shift, once its changes and the new map and free list are made.
bool UIGridView::ShiftSwitches(int oldStart, int oldEnd, unsigned generation) {
  const int s = startIndex_, e = endIndex_;
  for (const int change : changes_) {
    if (change & 2) continue;
    const auto at = static_cast<std::size_t>(change / 4);
    const bool on = (change & 1) != 0;
    Cell& cell = items_[at];
    if (cell.on == on) continue;
    Switch(cell, *cell.transform.get()->node(), on);
    if (generation != refreshes_) return true;  // a callback refreshed the grid itself
    if (!Unchanged()) {  // a callback changed the scene: the full walk from the next cell on
      Scan(at + 1);
      Assign(false, generation);
      return true;
    }
  }
  // Only the indices that enter can lack a cell: the old window had one in every slot.
  std::size_t nextFree = 0;
  const int m = maxPerLine;
  bool covered = true;
  auto enter = [&](int first, int last) {
    int lineOf = first / m, placeOf = first % m;
    for (int index = first; covered && index < last; ++index, placeOf = placeOf + 1 == m ? (++lineOf, 0) : placeOf + 1) {
      if (contains_[static_cast<std::size_t>(index - s)] >= 0) continue;
      covered = Take(index, GridPosition(lineOf, placeOf), nextFree);
      if (generation != refreshes_) return false;  // a callback refreshed the grid itself
    }
    return true;
  };
  if (enter(s, std::min(oldStart, e)) && enter(std::max(oldEnd, s), e)) Settle(nextFree, covered, generation);
  return true;
}

void UIGridView::BackTop() {
  engine::RectTransform* c = content_.get();
  if (!c) return;
  c->SetLocalPosition({0, 0, 0});
  Refresh(0, true);
}

void UIGridView::BackBottom() {
  engine::RectTransform* c = content_.get();
  if (!c || totalCount_ < 1 || !Usable("BackBottom")) return;
  if (arrangement == Vertical) c->SetLocalPosition({0, c->rect().height - viewPort.y, 0});
  else c->SetLocalPosition({viewPort.x - c->rect().width, 0, 0});
  Refresh(Lines(childCount, maxPerLine) - totalCount_ + 1, true);
}

}  // namespace hostui
