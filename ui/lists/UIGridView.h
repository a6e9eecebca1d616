#pragma once
// UIGridView: a long list shown as a grid of equal cells in the scroll view on its node, with
// only the cells of one window: the lines that fit `viewPort` plus one, times `maxPerLine`.
// Cells are children of the content named with the data index they show; when the first
// visible line changes, cells that left the window move to the entering indices and the fill
// callback fills them. The grid holds no data: only `childCount`. Cells (the template and the
// content children it takes over) hang from the content's top-left corner, anchors and pivot,
// so resizing the content never moves them. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/UiEvent.h"
#include "script_delegates/DelegateTypes.h"

namespace engine {
class Node;
class RectTransform;
class ScrollView;
class Transform;
}  // namespace engine

namespace hostui {

class UIGridView : public engine::Behaviour {
 public:
  enum Arrangement { Horizontal = 0, Vertical = 1 };
  enum HorizontalAlign { Left = 0, Center = 1, Right = 2 };
  enum VerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

  int arrangement = Vertical;
  int horizontalAlign = Left;
  int verticalAlign = Top;
  engine::Vector2 viewPort;
  float rowSpace = 0;
  float columuSpace = 0;
  float marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
  int maxPerLine = 0;
  int childCount = 0;
  engine::NodeRef item;  // the cell template

  void ReBuild();
  void SetItem(engine::Transform* tpl);
  void SetChildCount(int count, bool flag = false);
  void AddChild(int index);
  void RemoveChild(int index);
  void SetViewPort(engine::Vector2 v) { viewPort = v; }
  void SetMaxPerLine(int v) { maxPerLine = v; }
  void SetArrangement(int v) { arrangement = v; }
  void SetHorizontal(int v) { horizontalAlign = v; }
  void SetVerticle(int v) { verticalAlign = v; }
  void BackTop();
  void BackBottom();
  void RefreshViewItem() { Refresh(scrollLineIndex_, true); }
  void AddChangeItemListener(const script::Lang_Action_Engine_Transform_int& fill);

  engine::Transform* itemTransform();
  void SetItemTransform(engine::Transform* t);  // stores only

  // Working state, for tests and benchmarks.
  int totalCount() const { return totalCount_; }
  int scrollLineIndex() const { return scrollLineIndex_; }
  int startIndex() const { return startIndex_; }
  int endIndex() const { return endIndex_; }
  engine::Vector2 startPos() const { return startPos_; }
  std::vector<engine::Transform*> cells() const;
  // The local position of data index `index`'s cell.
  engine::Vector3 GridPosition(int index) const;
  engine::Vector3 GridPosition(int lineOf, int placeOf) const {
    const auto line = static_cast<float>(lineOf), place = static_cast<float>(placeOf);
    if (arrangement == Horizontal)
      return {startPos_.x + line * (itemSize_.x + columuSpace), startPos_.y - place * (itemSize_.y + rowSpace), 0};
    return {startPos_.x + place * (itemSize_.x + columuSpace), startPos_.y - line * (itemSize_.y + rowSpace), 0};
  }
  int CurrentLine() const;

 protected:
  void Start() override;

 private:
  struct Cell {
    engine::Handle<engine::Transform> transform;
    // The node's name revision when last read and the index the name carries (−1: not a
    // number), so an unchanged name is not parsed again.
    std::uint32_t revision = 0;
    int index = -1;
    bool read = false;
    bool badNameLogged = false;
    bool on = false;    // activeSelf as last read or set
    bool live = true;   // false once found destroyed: a handle never comes back
    // No behaviour in the cell's subtree (nothing hears it switch), as of `quietAt`, the
    // structure epoch it was found at.
    bool quiet = false;
    std::uint64_t quietAt = 0;
  };
  bool Usable(const char* what);
  int IndexOf(Cell& cell, engine::Node& n);
  void Name(Cell& cell, engine::Node& n, int index);
  void Switch(Cell& cell, engine::Node& n, bool on);
  void NoteSwitches();
  bool Unchanged() const;
  void MakeCells(int limit);
  void Refresh(int line, bool forced);
  void Scan(std::size_t trusted);
  void Assign(bool forced, unsigned generation);
  bool Take(int index, engine::Vector3 at, std::size_t& nextFree);
  void Settle(std::size_t used, bool covered, unsigned generation);
  bool Shift(int oldStart, int oldEnd, unsigned generation);
  bool ShiftMap(int oldStart, int oldEnd);
  bool Roll(int moved);
  bool ShiftSwitches(int oldStart, int oldEnd, unsigned generation);
  void Fill(engine::Transform* t, int index);
  void OnScrolled();

  script::Lang_Action_Engine_Transform_int handle_;
  // Fill callbacks replaced while a refresh runs, kept until the outermost one ends.
  std::vector<script::Lang_Action_Engine_Transform_int> retired_;
  int refreshing_ = 0;
  engine::Handle<engine::ScrollView> scrollRect_;
  engine::Handle<engine::RectTransform> content_;
  engine::Vector2 itemSize_;
  std::vector<Cell> items_;
  std::vector<int> contains_;  // window slot (index − startIndex) → position in items_, or −1
  std::vector<int> outOfContains_;
  int scrollLineIndex_ = 0;
  int totalCount_ = 0;
  engine::Vector2 startPos_;
  int startIndex_ = 0;
  int endIndex_ = 0;
  // The scene's epochs when the cells' names, switches and lives were last known to match
  // their Cell records: while both stand still nothing renamed, switched or destroyed a cell,
  // so a refresh works from the records and touches only the cells it changes.
  std::uint64_t seenLookup_ = 0;
  std::uint64_t seenStructure_ = 0;
  bool seen_ = false;
  // Quiet cells were switched without noting the lookup change: noted before outside code runs.
  bool unnoted_ = false;
  // The last refresh left contains_ mapping every slot of its window to the cell showing it,
  // outOfContains_ holding the free cells, and no two cells of one index (Settle).
  bool mapped_ = false;
  bool duplicated_ = false;
  unsigned refreshes_ = 0;  // bumped by every refresh: a callback's own refresh shows in it
  // Shift's scratch, kept for its capacity.
  std::vector<int> changes_, nextFree_;
};

}  // namespace hostui
