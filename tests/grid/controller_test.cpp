// ScrollerController as the list scroller's data source: what it answers, what it hands the
// fill and recycle callbacks, and its refusals.

#include <string>
#include <vector>

#include "GridFixture.h"
#include "engine/Transform.h"
#include "engine/scroller/ListScroller.h"
#include "ui/lists/CellView.h"
#include "ui/lists/ScrollerController.h"

namespace gridtest {
namespace {

using engine::ListScroller;
using hostui::CellView;
using hostui::ScrollerController;

class ControllerTest : public GridTest {
 protected:
  ControllerTest() {
    scroller = NewScrollView<ListScroller>("Scroller", {300, 500});
    engine::RectTransform* cell = NewRect("Cell", canvasNode);
    cell->SetSizeDelta({80, 100});
    cell->node()->SetActive(false);
    tpl = cell->node()->AddComponent<CellView>();
    controller = engine::Node::New("Controller", canvasNode)->AddComponent<ScrollerController>();
    controller->myScroller.Set(scroller);
    controller->cellView.Set(tpl);
    controller->returnHigh = true;
    controller->AddChangeItemListener([this](engine::Transform* t, int data, int cell) {
      EXPECT_TRUE(t->node()->activeSelf());
      fills.emplace_back(data, cell);
    });
  }
  ListScroller* scroller = nullptr;
  CellView* tpl = nullptr;
  ScrollerController* controller = nullptr;
  std::vector<std::pair<int, int>> fills;
};

TEST_F(ControllerTest, InitScrollerFeedsTheScrollerAndTheFillCallbackGetsItsIndices) {
  controller->InitScroller(0);
  EXPECT_TRUE(fills.empty());
  EXPECT_EQ(scroller->dataSource(), controller);
  EXPECT_EQ(scroller->createdCount(), 0);

  controller->InitScroller(100);
  EXPECT_EQ(fills, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
  for (engine::ListCellView* v : scroller->activeCellViews()) {
    EXPECT_EQ(static_cast<engine::RectTransform*>(v->transform())->sizeDelta(), (engine::Vector2{80, 100}));  // as high as the template
    EXPECT_NE(dynamic_cast<CellView*>(v), nullptr);
  }
  controller->returnHigh = false;
  EXPECT_EQ(controller->GetCellViewSize(*scroller, 7), 80);
  controller->ToggleLoop();
  fills.clear();
  scroller->SetScrollPosition(100 * 100 + 50);  // the middle copy: cell indices run past the data
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.back().first, fills.back().second - 100);
}

TEST_F(ControllerTest, RecycledViewsComeBackActiveAndTheRecycleCallbackHearsThem) {
  std::vector<engine::Transform*> recycled;
  controller->AddRycycleAction([&](engine::Transform* t) { recycled.push_back(t); });
  int replaced = 0;
  controller->AddRycycleAction([&](engine::Transform* t) {
    ++replaced;
    recycled.push_back(t);
  });
  controller->InitScroller(10000);
  for (float p = 0; p < 100 * 10000 - 500; p += 250) scroller->SetScrollPosition(p);
  EXPECT_LE(scroller->createdCount(), 7);
  EXPECT_GT(replaced, 9000);
  EXPECT_EQ(static_cast<int>(recycled.size()), replaced);  // the first callback is gone
  for (engine::ListCellView* v : scroller->activeCellViews()) EXPECT_TRUE(v->node()->activeSelf());
  EXPECT_EQ(controller->tempcell.get(), scroller->GetCellViewAtDataIndex(fills.back().first));
}

TEST_F(ControllerTest, TheJumpFlagChangesNothingAndRefreshKeepsTheDataSourceUnset) {
  controller->InitScroller(100);
  controller->JumpToDataIndex(40, 0.5f, 0.5f, true);
  const float withFlag = scroller->scrollPosition();
  controller->JumpToDataIndex(0, 0, 0, true);
  controller->JumpToDataIndex(40, 0.5f, 0.5f, false);
  EXPECT_EQ(scroller->scrollPosition(), withFlag);
  EXPECT_EQ(withFlag, 4000 - 250 + 50);

  auto* fresh = NewScrollView<ListScroller>("Other", {300, 500});
  auto* other = engine::Node::New("C2", canvasNode)->AddComponent<ScrollerController>();
  other->myScroller.Set(fresh);
  other->cellView.Set(tpl);
  other->RefreshScroller(30, 0.5f);
  EXPECT_EQ(fresh->dataSource(), nullptr);
  EXPECT_EQ(other->cellCount, 30);
}

TEST_F(ControllerTest, MissingReferencesRefuseWithALine) {
  auto* bare = engine::Node::New("Bare", canvasNode)->AddComponent<ScrollerController>();
  bare->InitScroller(5);
  EXPECT_TRUE(log->Contains("ScrollerController on Bare: no myScroller"));
  bare->myScroller.Set(scroller);
  EXPECT_EQ(bare->GetCellView(*scroller, 0, 0), nullptr);
  EXPECT_TRUE(log->Contains("ScrollerController on Bare: no cellView"));
  bare->InitScroller(5);  // cells of size 0, none handed out
  EXPECT_TRUE(scroller->activeCellViews().empty());
}

}  // namespace
}  // namespace gridtest
