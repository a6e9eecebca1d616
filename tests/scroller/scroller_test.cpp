// The list scroller: which cells it shows for a scroll position, where it puts them, how it
// recycles their views, loops and jumps.

#include <string>
#include <vector>

#include "engine/scroller/ListCellView.h"
#include "engine/scroller/ListDataSource.h"
#include "engine/scroller/ListScroller.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::ListCellView;
using engine::ListScroller;

struct Source : engine::ListDataSource {
  std::vector<float> sizes;
  ListCellView* prefab = nullptr;
  std::vector<std::pair<int, int>> asked;  // (data index, cell index)
  int GetNumberOfCells(ListScroller&) override { return static_cast<int>(sizes.size()); }
  float GetCellViewSize(ListScroller&, int i) override { return sizes[static_cast<std::size_t>(i)]; }
  ListCellView* GetCellView(ListScroller& s, int data, int cell) override {
    asked.emplace_back(data, cell);
    ListCellView* v = s.GetCellView(prefab);
    v->node()->SetActive(true);
    return v;
  }
};

class ScrollerTest : public uitest::UiTest {
 protected:
  ScrollerTest() {
    scroller = Add<ListScroller>("Scroller");
    scroller->rectTransform()->SetSizeDelta({300, 500});
    content = NewRect("Content", scroller->node());
    scroller->content.Set(content);
    engine::RectTransform* cell = NewRect("Cell", canvasNode);
    cell->SetSizeDelta({300, 100});
    cell->node()->SetActive(false);
    source.prefab = cell->node()->AddComponent<ListCellView>();
    source.prefab->cellIdentifier = "row";
  }

  void Load(int n, float size, float spacing = 0) {
    source.sizes.assign(static_cast<std::size_t>(n), size);
    scroller->spacing = spacing;
    scroller->SetDataSource(&source);
    scroller->ReloadData(0);
  }

  std::vector<int> Shown() const {
    std::vector<int> out;
    for (ListCellView* v : scroller->activeCellViews()) out.push_back(v->dataIndex);
    return out;
  }

  ListScroller* scroller = nullptr;
  engine::RectTransform* content = nullptr;
  Source source;
};

TEST_F(ScrollerTest, NoCellsAsksForNoViewAndSizesTheContentToItsPadding) {
  scroller->paddingStart = 10;
  scroller->paddingEnd = 5;
  Load(0, 100);
  EXPECT_TRUE(source.asked.empty());
  EXPECT_EQ(scroller->contentLength(), 15);
  EXPECT_EQ(scroller->createdCount(), 0);
  scroller->JumpToDataIndex(3);  // nothing to jump to
  EXPECT_EQ(scroller->scrollPosition(), 0);
}

TEST_F(ScrollerTest, CellsStandAtRunningOffsetsAndOnlyThoseInViewAreShown) {
  scroller->paddingStart = 20;
  source.sizes = {100, 50, 200, 100, 100, 100, 100, 100};
  scroller->spacing = 10;
  scroller->SetDataSource(&source);
  scroller->ReloadData(0);
  // Starts 20, 130, 190, 400, 510: the 500-long view reaches 500, so cells 0 to 3.
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(scroller->cellStart(2), 190);
  EXPECT_EQ(scroller->contentLength(), 20 + 850 + 70);
  ListCellView* third = scroller->GetCellViewAtDataIndex(2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(static_cast<engine::RectTransform*>(third->transform())->anchoredPosition(), (engine::Vector2{0, -190}));
  EXPECT_EQ(static_cast<engine::RectTransform*>(third->transform())->sizeDelta().y, 200);
  EXPECT_EQ(third->cellIndex, 2);

  scroller->SetScrollPosition(125);  // cell 0 ends at 120: gone; 510 and 620 enter
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5}));
  scroller->lookAheadBefore = 10;
  scroller->lookAheadAfter = 200;  // the view reaches 825: cells up to 7 (start 840) excluded
  scroller->SetScrollPosition(126);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ScrollerTest, ScrollingTenThousandCellsRecyclesAFixedSetOfViews) {
  std::vector<ListCellView*> visible, recycled;
  scroller->cellViewVisibilityChanged = [&](ListCellView* v) { (v->active ? visible : recycled).push_back(v); };
  int willRecycle = 0;
  scroller->cellViewWillRecycle = [&](ListCellView* v) {
    EXPECT_TRUE(v->active);
    ++willRecycle;
  };
  Load(10000, 100, 4);
  EXPECT_EQ(scroller->createdCount(), 5);
  for (float p = 0; p < scroller->scrollSize(); p += 37) {
    scroller->SetScrollPosition(p);
    const int first = scroller->activeCellViews().front()->cellIndex;  // the first cell reaching into the view
    ASSERT_GT(scroller->cellStart(first) + 100, p);
    ASSERT_TRUE(first == 0 || scroller->cellStart(first - 1) + 100 <= p);
  }
  EXPECT_LE(scroller->createdCount(), 7);  // 500 ÷ 104 cells, plus the two partly in view
  EXPECT_EQ(willRecycle, static_cast<int>(recycled.size()));
  EXPECT_GT(willRecycle, 9000);
  EXPECT_EQ(Shown().back(), 9999);
  for (ListCellView* v : scroller->activeCellViews()) EXPECT_TRUE(v->node()->activeSelf());
  scroller->ClearActive();
  EXPECT_EQ(scroller->recycledCount(), scroller->createdCount());
  for (ListCellView* v : recycled) EXPECT_FALSE(v->node()->activeSelf());
  scroller->ClearRecycled();
  Frame();
  EXPECT_EQ(scroller->recycledCount(), 0);
  EXPECT_EQ(content->node()->childCount(), 0);
}

TEST_F(ScrollerTest, JumpsLandTheCellAtTheOffsetsAndStopAtTheEnd) {
  Load(100, 100, 10);
  struct Case {
    int index;
    float scrollerOffset, cellOffset;
    bool useSpacing;
    float position;
  } cases[] = {
      {40, 0, 0, true, 4400},     // the cell's start at the view's start
      {40, 0.5f, 0.5f, true, 4400 - 250 + 55},
      {40, 0.5f, 0.5f, false, 4400 - 250 + 50},
      {40, 1, 1, true, 4400 - 500 + 110},
      {99, 0, 0, true, 100 * 110 - 10 - 500},  // no further than the end
      {-5, 0, 0, true, 0},                     // clamped to the first
  };
  for (const Case& c : cases) {
    bool done = false;
    scroller->JumpToDataIndex(c.index, c.scrollerOffset, c.cellOffset, c.useSpacing, 1, 0.5f, [&done] { done = true; });
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), c.position) << c.index << " " << c.scrollerOffset;
    EXPECT_TRUE(done);  // a tween time still jumps at once
  }
  scroller->JumpToDataIndex(40);
  EXPECT_EQ(Shown().front(), 40);
}

// The shown window is searched from where the last one stood; wherever the view goes (far
// jumps both ways, small steps, cells of length 0, look-ahead), it must be the window a
// scan of every cell gives.
TEST_F(ScrollerTest, TheShownCellsAreThoseAScanOfEveryCellFinds) {
  scroller->lookAheadBefore = 30;
  scroller->lookAheadAfter = 70;
  for (float spacing : {0.0f, 6.0f}) {
    Load(3000, 0, spacing);
    for (int i = 0; i < 3000; ++i)
      source.sizes[static_cast<std::size_t>(i)] = i % 5 == 0 ? 0.0f : 20.0f + static_cast<float>(i % 13) * 9;
    scroller->ReloadData(0);
    auto expected = [&](float p) {
      const double lo = double(p) - 30, hi = double(p) + 500 + 70;
      const int n = scroller->cellCount();
      int first = 0;
      for (int i = 0; i < n && scroller->cellStart(i) <= lo; ++i) first = i;
      if (first + 1 < n && scroller->cellStart(first) + scroller->cellSize(first) <= lo) ++first;
      std::vector<int> cells;
      for (int i = first; i < n && scroller->cellStart(i) < hi; ++i) cells.push_back(i);
      return cells;
    };
    for (float p : {0.0f, 35000.0f, 35001.0f, 35400.0f, 20.0f, 90000.0f, 1e9f, 12345.5f, 12345.5f, 60.0f}) {
      scroller->SetScrollPosition(p);
      std::vector<int> shown;
      for (ListCellView* v : scroller->activeCellViews()) shown.push_back(v->cellIndex);
      EXPECT_EQ(shown, expected(scroller->scrollPosition())) << "spacing " << spacing << " at " << p;
    }
    for (int index : {2999, 0, 1500, 1501, 7, 2000}) {
      scroller->JumpToDataIndex(index, 0.5f, 0.5f);
      std::vector<int> shown;
      for (ListCellView* v : scroller->activeCellViews()) shown.push_back(v->cellIndex);
      EXPECT_EQ(shown, expected(scroller->scrollPosition())) << "spacing " << spacing << " jump " << index;
    }
  }
}

TEST_F(ScrollerTest, LoopingRepeatsTheDataAndWrapsBackToTheMiddleCopy) {
  Load(10, 100);
  scroller->ToggleLoop();
  EXPECT_TRUE(scroller->loop());
  EXPECT_EQ(scroller->cellCount(), 30);
  EXPECT_EQ(scroller->scrollPosition(), 1000);  // the middle copy's start, where data 0 stood
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  scroller->SetScrollPosition(1950);  // data 9 and 0 .. 4, cells 19 to 24
  EXPECT_EQ(Shown(), (std::vector<int>{9, 0, 1, 2, 3, 4}));
  scroller->SetScrollPosition(2050);  // past the middle copy: back by one copy
  EXPECT_EQ(scroller->scrollPosition(), 1050);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  scroller->SetScrollPosition(900);
  EXPECT_EQ(scroller->scrollPosition(), 1900);
  EXPECT_EQ(Shown().front(), 9);
  // Closest copy of data 2 from 1900 is cell 22 (2200), not 12 (1200).
  scroller->JumpToDataIndex(2);
  EXPECT_EQ(scroller->scrollPosition(), 2200 - 1000);  // 2200 is past the middle copy: wrapped
  scroller->JumpToDataIndex(8, 0, 0, true, 0, 0, nullptr, ListScroller::LoopJumpDirection::Up);
  EXPECT_EQ(scroller->scrollPosition(), 800 + 1000);  // cell 8 (800), wrapped into the middle copy
  scroller->ToggleLoop();
  EXPECT_EQ(scroller->cellCount(), 10);
  EXPECT_EQ(Shown().front(), 5);  // data 8, as near as the end allows
}

TEST_F(ScrollerTest, DraggingReportsScrollsAndTheScrollingState) {
  canvasNode->AddComponent<engine::GraphicRaycaster>();
  auto* system = engine::Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  content->node()->AddComponent<engine::Image>();
  Load(50, 100);
  std::vector<bool> states;
  std::vector<float> normalised;
  scroller->scrollerScrollingChanged = [&](ListScroller*, bool on) { states.push_back(on); };
  scroller->scrollerScrolled = [&](ListScroller* s, engine::Vector2 v, float n) {
    EXPECT_EQ(s, scroller);
    EXPECT_EQ(v.y, s->scrollPosition());
    normalised.push_back(n);
  };
  Frame();
  const engine::Vector2 at = engine::RectTransform::WorldToScreenPoint(nullptr, scroller->transform()->position());
  system->InjectPress(at);
  system->InjectMove(at + engine::Vector2{0, 20});
  system->InjectMove(at + engine::Vector2{0, 320});  // 300 upwards
  EXPECT_NEAR(scroller->scrollPosition(), 300, 0.01f);
  EXPECT_EQ(Shown().front(), 3);
  system->InjectRelease(at + engine::Vector2{0, 320});
  for (int i = 0; i < 300; ++i) Frame();
  ASSERT_GE(states.size(), 2u);
  EXPECT_TRUE(states.front());
  EXPECT_FALSE(states.back());
  ASSERT_FALSE(normalised.empty());
  EXPECT_NEAR(normalised.back(), scroller->scrollPosition() / 4500, 1e-4);
}

}  // namespace
