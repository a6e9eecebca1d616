// UIGridView: cell positions, the window of cells, what a scroll or a jump refills, and the
// refusals that keep bad settings from dividing by zero.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/SceneEpochs.h"
#include "engine/Transform.h"
#include "ui/lists/UIGridView.h"

namespace gridtest {
namespace {

using engine::Vector2;
using engine::Vector3;
using hostui::UIGridView;

class GridViewTest : public GridTest {
 protected:
  // A grid of `perLine` cells per line over `count` items in a view of `view`, cells 100 x 100.
  UIGridView* Build(Vector2 view, int perLine, int count, int arrangement = UIGridView::Vertical,
                    Vector2 cell = {100, 100}) {
    scroll = NewScrollView("Grid", view);
    content = scroll->content.Get(*scroll);
    tpl = NewRect("Item", canvasNode);
    tpl->SetSizeDelta(cell);
    grid = scroll->node()->AddComponent<UIGridView>();
    grid->viewPort = view;
    grid->maxPerLine = perLine;
    grid->childCount = count;
    grid->arrangement = arrangement;
    grid->item.Set(tpl->node());
    grid->AddChangeItemListener([this](engine::Transform* t, int index) {
      EXPECT_EQ(t->node()->name(), std::to_string(index));
      EXPECT_TRUE(t->node()->activeSelf());
      fills.push_back(index);
    });
    return grid;
  }

  int ActiveCells() const {
    int n = 0;
    for (engine::Transform* t : grid->cells()) n += t->node()->activeSelf() ? 1 : 0;
    return n;
  }

  // Moves the content as a drag would and lets the scroll view report it.
  void ScrollTo(float y) {
    content->SetAnchoredPosition({content->anchoredPosition().x, y});
    Frame();
  }

  engine::ScrollView* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  engine::RectTransform* tpl = nullptr;
  UIGridView* grid = nullptr;
  std::vector<int> fills;
};

std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i < to; ++i) out.push_back(i);
  return out;
}

TEST_F(GridViewTest, CellPositionsForEveryArrangementAndAlignment) {
  struct Case {
    int arrangement, align;
    Vector3 first, fifth;  // data indices 0 and 4, 3 per line
  } cases[] = {
      // view 500 x 400, cells 100 x 100, margins 10 top, 20 bottom, 30 left, 40 right, gaps 5 (rows) and 7 (columns)
      {UIGridView::Vertical, UIGridView::Left, {30, -10, 0}, {30 + 107, -10 - 105, 0}},
      {UIGridView::Vertical, UIGridView::Center, {250 - (300 + 14) / 2.0f, -10, 0}, {250 - 157 + 107, -115, 0}},
      {UIGridView::Vertical, UIGridView::Right, {500 - 40 - 300 - 14, -10, 0}, {146 + 107, -115, 0}},
      {UIGridView::Horizontal, UIGridView::Top, {30, -10, 0}, {30 + 107, -10 - 105, 0}},
      {UIGridView::Horizontal, UIGridView::Middle, {30, -(200 - (300 + 10) / 2.0f), 0}, {137, -45 - 105, 0}},
      {UIGridView::Horizontal, UIGridView::Bottom, {30, -(400 - 20 - 300 - 10), 0}, {137, -70 - 105, 0}},
  };
  for (const Case& c : cases) {
    Build({500, 400}, 3, 6, c.arrangement);
    grid->marginTop = 10, grid->marginBottom = 20, grid->marginLeft = 30, grid->marginRight = 40;
    grid->rowSpace = 5, grid->columuSpace = 7;
    (c.arrangement == UIGridView::Vertical ? grid->horizontalAlign : grid->verticalAlign) = c.align;
    Frame();
    const auto cells = grid->cells();
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0]->localPosition(), c.first) << c.arrangement << "/" << c.align;
    EXPECT_EQ(cells[4]->localPosition(), c.fifth) << c.arrangement << "/" << c.align;
    engine::Object::DestroyImmediate(scroll->node());
  }
}

TEST_F(GridViewTest, AWindowOfLinesPlusOneHoldsEveryCellTheGridMakes) {
  Build({300, 500}, 3, 50);
  Frame();
  EXPECT_EQ(grid->totalCount(), 6);
  EXPECT_EQ(grid->cells().size(), 18u);
  EXPECT_EQ(content->rect().height, 1700);  // 17 lines
  EXPECT_EQ(content->node()->childCount(), 18);

  // 3 items at 4 per line: 3 cells, one line high.
  engine::Object::DestroyImmediate(scroll->node());
  Build({400, 500}, 4, 3);
  Frame();
  EXPECT_EQ(grid->cells().size(), 3u);
  EXPECT_EQ(content->rect().height, 100);

  // No items: every cell off; the content is the margins less one row gap.
  grid->marginTop = 12, grid->marginBottom = 8, grid->rowSpace = 5;
  grid->ReBuild();
  grid->SetChildCount(0);
  EXPECT_EQ(ActiveCells(), 0);
  EXPECT_EQ(content->rect().height, 12 + 8 - 5);
}

TEST_F(GridViewTest, AScrollFillsOnlyTheIndicesThatEnterTheWindow) {
  Build({300, 500}, 3, 50);
  grid->rowSpace = 10;
  Frame();
  fills.clear();
  ScrollTo(100);  // less than a line (110)
  EXPECT_TRUE(fills.empty());
  ScrollTo(115);  // line 1: indices 18 to 20 enter, 0 to 2 leave
  EXPECT_EQ(fills, (std::vector<int>{18, 19, 20}));
  EXPECT_EQ(grid->startIndex(), 3);
  EXPECT_EQ(ActiveCells(), 18);
  const auto cells = grid->cells();
  const auto moved = std::find_if(cells.begin(), cells.end(), [](engine::Transform* t) { return t->node()->name() == "18"; });
  ASSERT_NE(moved, cells.end());
  EXPECT_EQ((*moved)->localPosition(), (Vector3{0, -6 * 110, 0}));
}

// Leaving cells are all switched off before the first entering index is filled, so a fill
// callback sees the cells still to be taken off, not on under their old names.
TEST_F(GridViewTest, AFillSeesTheCellsStillToBeTakenSwitchedOff) {
  Build({300, 500}, 3, 50);
  grid->rowSpace = 10;
  Frame();
  std::vector<int> activeAtFill;
  grid->AddChangeItemListener([&](engine::Transform*, int) { activeAtFill.push_back(ActiveCells()); });
  ScrollTo(115);  // 0 to 2 leave, 18 to 20 enter
  EXPECT_EQ(activeAtFill, (std::vector<int>{16, 17, 18}));
}

// Cells without behaviours switch by their flags alone; the change is still noted for
// lookups by the refresh's end when no rename or fill followed it.
TEST_F(GridViewTest, SwitchingBareCellsIsNotedForLookups) {
  Build({300, 500}, 3, 50);
  Frame();
  const std::uint64_t before = engine::LookupEpoch();
  grid->SetChildCount(3);  // 15 cells switched off, none renamed, no fill callback
  EXPECT_EQ(ActiveCells(), 3);
  EXPECT_NE(engine::LookupEpoch(), before);
}

TEST_F(GridViewTest, ARebuildFillsTheOldWindowThenTheTopAndDropsOtherListeners) {
  Build({300, 500}, 3, 50);
  Frame();
  int scriptListener = 0;
  scroll->onValueChanged.AddListener([&](Vector2) { ++scriptListener; });
  ScrollTo(700);  // line 7
  ASSERT_EQ(grid->scrollLineIndex(), 7);
  const int before = scriptListener;
  fills.clear();
  grid->ReBuild();
  std::vector<int> expected = Range(21, 39);
  for (int i : Range(0, 18)) expected.push_back(i);
  EXPECT_EQ(fills, expected);
  EXPECT_EQ(content->localPosition(), (Vector3{0, 0, 0}));
  ScrollTo(300);
  EXPECT_EQ(scriptListener, before);  // gone with the rebuild
  EXPECT_EQ(grid->scrollLineIndex(), 3);  // the grid's own handler still runs
}

TEST_F(GridViewTest, JumpsAndAddChildRefillTheWindow) {
  Build({300, 500}, 3, 50);
  Frame();
  fills.clear();
  grid->BackBottom();
  EXPECT_EQ(content->localPosition().y, 1700 - 500);
  EXPECT_EQ(grid->scrollLineIndex(), 17 - 6 + 1);
  EXPECT_EQ(fills, Range(36, 50));
  fills.clear();
  grid->AddChild(7);  // a forced refresh of every visible cell; the data is not shifted
  EXPECT_EQ(grid->childCount, 51);
  EXPECT_EQ(fills, Range(36, 51));

  // Fewer lines than the window: the content moves, nothing is refilled.
  engine::Object::DestroyImmediate(scroll->node());
  Build({300, 500}, 3, 5);
  Frame();
  fills.clear();
  grid->BackBottom();
  EXPECT_EQ(content->localPosition().y, 200 - 500);
  EXPECT_TRUE(fills.empty());
  grid->RemoveChild(5);  // outside the list: nothing
  EXPECT_EQ(grid->childCount, 5);
}

TEST_F(GridViewTest, ContentChildrenAreTakenOverAsTheFirstCells) {
  Build({300, 500}, 3, 5);
  tpl->node()->SetParent(content->node(), false);
  engine::RectTransform* extra = NewRect("Existing", content->node());
  extra->SetSizeDelta({100, 100});
  Frame();
  const auto cells = grid->cells();
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[0], tpl);
  EXPECT_EQ(cells[1], extra);
  EXPECT_EQ(tpl->node()->name(), "0");
  EXPECT_EQ(content->node()->childCount(), 5);
}

TEST_F(GridViewTest, ContentPulledBeyondItsStartCountsFromTheMargin) {
  Build({300, 500}, 3, 50);
  grid->marginTop = 250;
  Frame();
  content->SetAnchoredPosition({0, -5});
  EXPECT_EQ(grid->CurrentLine(), 2);  // |−0.1 − 250| ÷ 100
  content->SetAnchoredPosition({0, -0.05f});
  EXPECT_EQ(grid->CurrentLine(), 0);

  engine::Object::DestroyImmediate(scroll->node());
  Build({500, 300}, 3, 50, UIGridView::Horizontal);
  grid->marginLeft = 120;
  Frame();
  content->SetAnchoredPosition({5, 0});
  EXPECT_EQ(grid->CurrentLine(), 1);
}

TEST_F(GridViewTest, ACountWrittenDirectlyMakesTheMissingCellsWithinTheWindow) {
  Build({300, 500}, 3, 2);
  Frame();
  ASSERT_EQ(grid->cells().size(), 2u);
  grid->childCount = 50;  // a script wrote the variable, not ChildCount
  fills.clear();
  grid->RefreshViewItem();
  EXPECT_EQ(grid->cells().size(), 18u);
  EXPECT_EQ(fills, Range(0, 18));
}

TEST_F(GridViewTest, BadSettingsAndBadNamesAreRefusedWithALogLine) {
  Build({300, 500}, 3, 9);
  Frame();
  grid->maxPerLine = 0;
  fills.clear();
  grid->ReBuild();
  grid->BackBottom();
  grid->RefreshViewItem();
  EXPECT_TRUE(fills.empty());
  EXPECT_GE(log->Count("refused: maxPerLine 0"), 2);

  grid->maxPerLine = 3;
  tpl->SetSizeDelta({100, 0});
  grid->SetItem(tpl);
  fills.clear();
  grid->ReBuild();
  EXPECT_TRUE(fills.empty());
  EXPECT_TRUE(log->Contains("cell 100 x 0"));

  tpl->SetSizeDelta({100, 100});
  grid->SetItem(tpl);
  grid->ReBuild();
  grid->cells()[1]->node()->SetName("banner");
  fills.clear();
  grid->RefreshViewItem();
  grid->RefreshViewItem();
  EXPECT_EQ(log->Count("cell 'banner' is not named with a data index"), 1);
  EXPECT_EQ(fills.size(), 9u + 9u);  // the free cell took index 1 again
  EXPECT_EQ(grid->cells()[1]->node()->name(), "1");
}

TEST_F(GridViewTest, AScrollViewWithoutContentLeavesTheGridUnbuilt) {
  engine::Node* n = engine::Node::New("Bare", canvasNode);
  n->AddComponent<engine::RectTransform>();
  n->AddComponent<engine::ScrollView>();
  auto* g = n->AddComponent<UIGridView>();
  Frame();
  EXPECT_TRUE(log->Contains("ScrollRect Bare Has No Content, Please Check And Retry."));
  EXPECT_EQ(g->totalCount(), 0);
  g->SetChildCount(4);
  EXPECT_EQ(g->childCount, 4);
  EXPECT_TRUE(g->cells().empty());
}


// Logs its node's switches as "+name" / "-name".
class SwitchLog : public engine::Behaviour {
 public:
  std::shared_ptr<std::vector<std::string>> log;  // shared: cells outlive a test's locals

 protected:
  void OnEnable() override {
    if (log) log->push_back("+" + node()->name());
  }
  void OnDisable() override {
    if (log) log->push_back("-" + node()->name());
  }
};

// A scroll works from the cells' records while nothing else touched the scene; a rename
// anywhere makes every refresh read every cell again. Both must come to the same cells, the
// same fills and, for cells with behaviours, the same switches in the same order, through
// single and double lines, far jumps, the partly filled last line, and a script renaming,
// switching and destroying cells between scrolls.
class GridScrollTraceTest : public GridViewTest, public ::testing::WithParamInterface<bool> {
 protected:
  std::vector<std::string> Trace(bool readEveryCell, bool behaviours) {
    Build({300, 500}, 3, 50);
    grid->rowSpace = 10;
    auto shared = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& trace = *shared;
    if (behaviours) {  // cells of its own, taken over: a template copy would need the kind declared
      for (int i = 0; i < 18; ++i) {
        engine::RectTransform* r = NewRect("c" + std::to_string(i), content->node());
        r->SetSizeDelta({100, 100});
        r->node()->AddComponent<SwitchLog>()->log = shared;
      }
    }
    Frame();
    engine::Node* other = engine::Node::New("Elsewhere");
    grid->AddChangeItemListener([&trace](engine::Transform* t, int index) {
      trace.push_back("fill " + std::to_string(index) + (t->node()->activeSelf() ? "" : " inactive"));
    });
    const std::vector<float> positions = {50, 115, 339, 1250, 1140, 910, 1170, 1350, 1100, 0, 230, 460, 700, 1350};
    for (std::size_t step = 0; step < positions.size(); ++step) {
      const auto cells = grid->cells();
      if (step == 4) cells[2]->node()->SetName("banner");
      if (step == 6) cells[7]->node()->SetActive(!cells[7]->node()->activeSelf());
      if (step == 8) engine::Object::DestroyImmediate(cells[11]->node());
      if (readEveryCell) other->SetName("Elsewhere " + std::to_string(step));
      trace.push_back("to " + std::to_string(static_cast<int>(positions[step])));
      ScrollTo(positions[step]);
      for (engine::Transform* t : grid->cells()) {
        const Vector3 p = t->localPosition();
        trace.push_back(t->node()->name() + (t->node()->activeSelf() ? " on " : " off ") + std::to_string(p.x) + "," +
                        std::to_string(p.y));
      }
    }
    return trace;
  }
};

TEST_P(GridScrollTraceTest, RecordsAndFullReadsAgree) {
  const bool behaviours = GetParam();
  const std::vector<std::string> full = Trace(true, behaviours);
  engine::Object::DestroyImmediate(scroll->node());
  const std::vector<std::string> records = Trace(false, behaviours);
  EXPECT_EQ(records, full);
  EXPECT_GT(std::count(full.begin(), full.end(), std::string("fill 18")), 0);
}

INSTANTIATE_TEST_SUITE_P(Cells, GridScrollTraceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithBehaviours" : "Bare"; });

TEST_F(GridViewTest, CellsWithBehavioursHearEverySwitchOfAScroll) {
  Build({300, 500}, 3, 50);
  auto log = std::make_shared<std::vector<std::string>>();
  for (int i = 0; i < 18; ++i) {
    engine::RectTransform* r = NewRect("c" + std::to_string(i), content->node());
    r->SetSizeDelta({100, 100});
    r->node()->AddComponent<SwitchLog>()->log = log;
  }
  Frame();
  ScrollTo(50);
  log->clear();
  ScrollTo(101);  // indices 0 to 2 leave, 18 to 20 enter on the same three cells
  EXPECT_EQ(*log, (std::vector<std::string>{"-0", "-1", "-2", "+0", "+1", "+2"}));
}

TEST_F(GridViewTest, AFillCallbackMayReplaceItselfDuringARefresh) {
  Build({300, 500}, 3, 50);
  Frame();
  std::vector<int> second;
  grid->AddChangeItemListener([this, &second](engine::Transform*, int index) {
    fills.push_back(index);
    grid->AddChangeItemListener([&second](engine::Transform*, int i) { second.push_back(i); });
  });
  fills.clear();
  ScrollTo(101);
  EXPECT_EQ(fills, (std::vector<int>{18}));
  EXPECT_EQ(second, (std::vector<int>{19, 20}));
}

}  // namespace
}  // namespace gridtest
