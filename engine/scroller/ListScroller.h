#pragma once
// ListScroller: a virtualised list on a ScrollView. A data source gives the number of cells,
// the length of each along one scroll axis, and a view for each cell as it comes into view
// (plus a look-ahead on either side); views leaving it are recycled per template identifier
// and handed out again by GetCellView. Cells stand at running offsets of their lengths,
// `spacing` apart, with `paddingStart` and `paddingEnd` inside the content. Looping repeats
// the data three times and keeps the view on the middle copy, so it wraps without an end.
//
// Positions are scroll positions: the distance from the content's start to the view's start
// along the axis (0 at the start). Jumps are immediate: a tween time is accepted for callers
// that pass one, and the jump still lands at once. The snapped and tweening-changed slots
// exist for scripts but are never raised, since the scroller neither snaps nor tweens.
// Main thread only.

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class ListCellView;
class ListDataSource;

class ListScroller : public ScrollView {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1 };
  enum class LoopJumpDirection { Closest = 0, Up = 1, Down = 2 };

  Direction scrollDirection = Direction::Vertical;
  float spacing = 0;
  float paddingStart = 0;
  float paddingEnd = 0;
  // Extra length before and after the view in which cells are kept active.
  float lookAheadBefore = 0;
  float lookAheadAfter = 0;

  // Slots (one handler each, replaced by assignment).
  std::function<void(ListCellView*)> cellViewVisibilityChanged;  // shown or recycled
  std::function<void(ListCellView*)> cellViewWillRecycle;        // before a view is recycled
  std::function<void(ListScroller*, Vector2, float)> scrollerScrolled;  // scroll vector, normalised
  std::function<void(ListScroller*, int, int)> scrollerSnapped;         // never raised
  std::function<void(ListScroller*, bool)> scrollerScrollingChanged;    // dragging or gliding
  std::function<void(ListScroller*, bool)> scrollerTweeningChanged;     // never raised

  ListScroller();
  ~ListScroller() override;

  void SetDataSource(ListDataSource* source);
  // Null when none was set or its object has been destroyed.
  ListDataSource* dataSource() const;

  // Asks the data source afresh and shows the cells at `scrollPositionFactor` (0 the start,
  // 1 the end; clamped) of the scrollable length.
  void ReloadData(float scrollPositionFactor = 0);
  void ClearAll();       // ClearActive, then ClearRecycled
  void ClearActive();    // recycles every shown view
  void ClearRecycled();  // destroys every recycled view
  bool loop() const { return loop_; }
  void SetLoop(bool on);
  void ToggleLoop() { SetLoop(!loop_); }

  // A recycled view of `cellPrefab`'s identifier, else a new copy of its node under the
  // content; null for a null template.
  ListCellView* GetCellView(ListCellView* cellPrefab);

  // Brings the cell of `dataIndex` to `scrollerOffset` of the view (0 its start, 1 its end)
  // with `cellOffset` of the cell there (0 its start, 1 its end; with `useSpacing` the cell's
  // length counts the spacing after it). While looping the copy is chosen by
  // `loopJumpDirection`: the closest, the nearest one before (Up) or after (Down).
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true,
                       int tweenType = 0, float tweenTime = 0, const std::function<void()>& completion = nullptr,
                       LoopJumpDirection loopJumpDirection = LoopJumpDirection::Closest);

  float scrollPosition();
  void SetScrollPosition(float position);
  // Content length minus view length, never below 0.
  float scrollSize();
  float normalizedScrollPosition();
  float viewLength();
  float contentLength() const { return contentLength_; }
  int numberOfCells() const { return dataCount_; }
  int cellCount() const { return static_cast<int>(sizes_.size()); }
  // Start of cell `cellIndex` (0 ≤ index ≤ cellCount: the end of the last one, spacing kept).
  double cellStart(int cellIndex) const { return starts_[static_cast<std::size_t>(cellIndex)]; }
  float cellSize(int cellIndex) const { return sizes_[static_cast<std::size_t>(cellIndex)]; }
  // The cell under `position`, clamped to the cells; -1 without cells.
  int GetCellIndexAtPosition(float position) const;
  std::vector<ListCellView*> activeCellViews() const;
  ListCellView* GetCellViewAtDataIndex(int dataIndex) const;
  int recycledCount() const;
  // Views this scroller has made since it was created.
  int createdCount() const { return created_; }
  bool isScrolling() const { return scrolling_; }
  void RefreshActiveCellViews();

 protected:
  void LateUpdate() override;
  // A drag or glide that moves the content shows the cells it brings into view at once.
  void UpdateBounds() override;

 private:
  int axis() const { return scrollDirection == Direction::Vertical ? 1 : 0; }
  void Layout();
  void ApplyContentLength();
  void SetPositionRaw(float position);
  void Sync();
  void Wrap();
  const std::string& IdentifierOf(const ListCellView& view) const;
  void RefreshVisible();
  int FirstAtOrAfter(double lo, int hint) const;
  void Recycle(ListCellView* view);
  void Place(ListCellView* view, int cellIndex);
  int DataIndexOf(int cellIndex) const;

  ListDataSource* source_ = nullptr;
  Handle<Object> sourceLife_;
  bool sourceIsObject_ = false;
  bool loop_ = false;
  bool scrolling_ = false;
  int dataCount_ = 0;
  int created_ = 0;
  float lastPosition_ = -1;
  float contentLength_ = 0;
  std::vector<float> sizes_;
  std::vector<double> starts_;  // cellCount + 1 running offsets
  std::vector<Handle<ListCellView>> active_;  // in cell order
  // Scratch of RefreshVisible (never re-entered), kept for their capacity.
  std::vector<Handle<ListCellView>> shown_, next_;
  int searchHint_ = -1;  // where the next search for the first visible cell starts
  int refreshing_ = 0;
  int quiet_ = 0;  // inside a reload or a sync: moving the content does not sync again
  // Recycled views per identifier, sorted by it; the pool used last is tried first, so a list
  // of one template finds its pool without a search.
  using Pool = std::vector<Handle<ListCellView>>;
  using Pools = std::vector<std::pair<std::string, Pool>>;
  Pool* PoolOf(const std::string& id, bool make);
  Pools recycled_;
  std::size_t lastPool_ = 0;
};

}  // namespace engine
