// The list widgets driven from Lua over their bindings, frames stepped by hand and drags
// injected through the event system.

#include <string>

#include "engine/Transform.h"
#include "engine/scroller/ListScroller.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "script_delegates/DelegateFactory.h"
#include "tests/bindings/BindingsFixture.h"
#include "ui/lists/CellView.h"
#include "ui/lists/PageView.h"
#include "ui/lists/ScrollViewMove.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/UIGridView.h"

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Vector2;

class ListsLuaTest : public BindingsFixture {
 protected:
  void SetUp() override {
    BindingsFixture::SetUp();
    canvas_ = Node::New("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::GraphicRaycaster>();
  }


  RectTransform* Rect(const std::string& name, Node* parent, Vector2 size, Vector2 pivot = {0, 1}) {
    auto* r = Node::New(name, parent)->AddComponent<RectTransform>();
    r->Set({0, 1}, {0, 1}, pivot, {0, 0}, size);
    return r;
  }

  template <class View = engine::ScrollView>
  View* ScrollView(const std::string& name, Vector2 size, Vector2 content) {
    RectTransform* r = Rect(name, canvas_, size);
    r->SetAnchorMin({0.5f, 0.5f});
    r->SetAnchorMax({0.5f, 0.5f});
    auto* view = r->node()->AddComponent<View>();
    view->content.Set(Rect("Content", r->node(), content));
    return view;
  }

  Node* canvas_ = nullptr;
};

TEST_F(ListsLuaTest, AGridFillsItsCellsThroughTheScriptCallback) {
  engine::ScrollView* view = ScrollView("Grid", {300, 500}, {});
  auto* grid = view->node()->AddComponent<hostui::UIGridView>();
  Global("grid", grid);
  Global("tpl", Rect("Item", canvas_, {100, 100})->transform());
  Run(R"(
    fills = {}
    grid:AddChangeItemListener(function(cell, index) fills[#fills + 1] = index end)
    grid.ViewPort = Vector2.New(300, 500)
    grid.MaxPerLine = 3
    grid.Child = tpl
    grid.childCount = 50   -- only stored
  )");
  Step();
  EXPECT_EQ(grid->totalCount(), 6);
  EXPECT_EQ(Eval<int>("#fills"), 36);  // the rebuild's two fills
  Run("fills = {}; grid:BackBottom(); last = fills[#fills]; first = fills[1]");
  EXPECT_EQ(Eval<int>("first"), 36);
  EXPECT_EQ(Eval<int>("last"), 49);
  Run("fills = {}; grid.ChildCount = 52");  // through SetChildCount: a forced refill
  EXPECT_EQ(Eval<int>("#fills"), 16);
  EXPECT_EQ(Eval<int>("grid.ChildCount"), 52);
  EXPECT_EQ(Eval<std::string>("tostring(grid.Child == tpl)"), "true");
}

TEST_F(ListsLuaTest, APageViewReportsToItsSlotThenToItsFunction) {
  auto* system = Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  engine::ScrollView* view = ScrollView("Pages", {400, 300}, {1600, 300});
  view->vertical = false;
  view->inertia = false;
  RectTransform* content = view->content.Get(*view);
  content->node()->AddComponent<engine::Image>();
  for (int i = 0; i < 4; ++i) Rect("P" + std::to_string(i), content->node(), {400, 300});
  auto* pager = view->node()->AddComponent<hostui::PageView>();
  Global("pager", pager);
  Run(R"(
    order = {}
    pager.OnPageChanged = function(i) order[#order + 1] = 'slot' .. i end
    pager:AddItemEventListener(function(i) order[#order + 1] = 'func' .. i end)
    pager.smooting = 5
    pager:pageTo(2)
  )");
  EXPECT_EQ(Eval<std::string>("table.concat(order, ',')"), "slot2,func2");
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 2 / 3.0f, 1e-5);
  Step();
  // Drag the content 200 px to the right: 1/6 back, nearest to page 1.
  system->InjectPress({700, 300});
  system->InjectMove({720, 300});
  system->InjectMove({920, 300});
  system->InjectRelease({920, 300});
  EXPECT_EQ(Eval<std::string>("table.concat(order, ',')"), "slot2,func2,slot1,func1");
  Step(10);  // 0.2 s at smooting 5
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 1 / 3.0f, 1e-5);
}

TEST_F(ListsLuaTest, AStripStepsOneItemOnAScriptCommand) {
  Node* n = Node::New("Strip", canvas_);
  n->AddComponent<RectTransform>();
  RectTransform* strip = Rect("Container", n, {1000, 100});
  auto* move = n->AddComponent<hostui::ScrollViewMove>();
  Global("move", move);
  Global("item", Rect("Item", strip->node(), {120, 100})->transform());
  Run("move.moveItem = item; move.moveSpeed = 5");
  Step();
  const float x = strip->localPosition().x;
  Run("move:MoveLeft(); move:MoveLeft()");
  Step(20);
  EXPECT_EQ(strip->localPosition().x, x + 120);
  EXPECT_EQ(Eval<float>("move.moveSpeed"), 5);
}

TEST_F(ListsLuaTest, AControllerFeedsAListScrollerWithBothCallbacks) {
  auto* scroller = ScrollView<engine::ListScroller>("Scroller", {300, 500}, {});
  RectTransform* cell = Rect("Cell", canvas_, {300, 100});
  cell->node()->SetActive(false);
  auto* tpl = cell->node()->AddComponent<hostui::CellView>();
  auto* ctrl = Node::New("Controller", canvas_)->AddComponent<hostui::ScrollerController>();
  Global("ctrl", ctrl);
  Global("scroller", scroller);
  Global("tpl", static_cast<engine::ListCellView*>(tpl));
  Run(R"(
    fills, recycled, shown = {}, 0, 0
    ctrl.myScroller = scroller
    ctrl.cellView = tpl
    ctrl.returnHigh = true
    ctrl:AddChangeItemListener(function(t, data, cell) fills[#fills + 1] = data .. ':' .. cell end)
    ctrl:AddRycycleAction(function(t) recycled = recycled + 1 end)
    scroller.cellViewVisibilityChanged = Scroller.Lists.CellViewVisibilityChanged(function(v) shown = shown + 1 end)
    ctrl:InitScroller(100)
    ctrl:JumpToDataIndex(40, 0, 0, false)
  )");
  EXPECT_EQ(Eval<int>("ctrl.myScroller.NumberOfCells"), 100);
  EXPECT_EQ(Eval<std::string>("fills[1] .. ',' .. fills[6]"), "0:0,40:40");
  EXPECT_EQ(Eval<int>("recycled"), 5);
  EXPECT_EQ(Eval<int>("shown"), 5 + 5 + 5);  // shown, recycled, shown again
  EXPECT_EQ(Eval<float>("ctrl:GetCellViewSize(scroller, 3)"), 100);
  EXPECT_EQ(Eval<int>("scroller.ScrollPosition"), 4000);
  EXPECT_EQ(Eval<std::string>("type(Scroller.Lists.ScrollerSnapped)"), "function");
}

}  // namespace
