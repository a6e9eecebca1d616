// The pagers, banners and the strip: where a release snaps, how the glides end, the marks, and
// the scroll view that follows drags over its own graphics only.

#include <cmath>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/lists/BannerMove.h"
#include "ui/lists/ListNodes.h"
#include "ui/lists/PageView.h"
#include "ui/lists/ScrollPage.h"
#include "ui/lists/ScrollPageMark.h"
#include "ui/lists/ScrollViewDragEx.h"
#include "ui/lists/ScrollViewMove.h"

namespace gridtest {
namespace {

using engine::EventKind;
using engine::Vector2;
using hostui::PageView;
using hostui::ScrollPage;

class PagersTest : public GridTest {
 protected:
  // A 400-wide view over a content of `pages` 400-wide pages, with `pages` children.
  engine::ScrollView* Pager(const std::string& name, int pages, int inactive = 0) {
    auto* view = NewScrollView(name, {400, 300}, {400.0f * static_cast<float>(pages), 300});
    view->vertical = false;
    engine::RectTransform* content = view->content.Get(*view);
    for (int i = 0; i < pages + inactive; ++i)
      NewRect("Page" + std::to_string(i), content->node())->node()->SetActive(i < pages);
    return view;
  }
  static void Release(engine::EventHandler& h, EventKind kind = EventKind::EndDrag) {
    engine::PointerData data;
    h.OnEvent(kind, data);
  }
  void PastDelay() {
    for (int i = 0; i < 8; ++i) Frame();
  }
};

TEST_F(PagersTest, ScrollPageSnapsTowardsTheDragAndReportsNewPages) {
  struct Case {
    int pages;
    float prePos, release;
    int page;
  } cases[] = {
      {3, 0.5f, 0.4f, 0},   // moved left: pushed by 0.2 to 0.2
      {3, 0.5f, 0.62f, 2},  // moved right: 0.82
      {7, 0.5f, 0.4f, 2},   // no threshold: the nearest, 2/6
      {2, 1.0f, 0.6f, 0},   // two pages: 0.5 each way
  };
  for (const Case& c : cases) {
    engine::ScrollView* view = Pager("Pager", c.pages);
    auto* page = view->node()->AddComponent<ScrollPage>();
    std::vector<std::pair<int, int>> reports;
    page->OnPageChanged = [&](int count, int index) { reports.emplace_back(count, index); };
    PastDelay();
    ASSERT_EQ(page->pages.size(), static_cast<std::size_t>(c.pages));
    ASSERT_EQ(reports, (std::vector<std::pair<int, int>>{{c.pages, 0}}));
    page->prePos = c.prePos;
    view->SetHorizontalNormalizedPosition(c.release);
    Release(*page, EventKind::BeginDrag);
    EXPECT_TRUE(page->isDrag);
    Release(*page);
    EXPECT_FALSE(page->isDrag);
    EXPECT_EQ(page->currentPageIndex, c.page) << c.pages << " pages, release at " << c.release;
    EXPECT_FLOAT_EQ(page->targethorizontal, page->pages[static_cast<std::size_t>(c.page)]);
    EXPECT_EQ(reports.size(), c.page == 0 ? 1u : 2u);
    engine::Object::DestroyImmediate(view->node());
  }
}

TEST_F(PagersTest, ScrollPageWaitsItsDelayAndRebuildsPagesWhenAChildTurnsOn) {
  engine::ScrollView* view = Pager("Pager", 3, 1);
  auto* page = view->node()->AddComponent<ScrollPage>();
  for (int i = 0; i < 6; ++i) Frame();  // 0.1 s after the first frame: still waiting
  EXPECT_TRUE(page->pages.empty());
  Frame();
  Frame();
  EXPECT_EQ(page->pages.size(), 3u);
  EXPECT_FLOAT_EQ(page->thresholdValue, 0.2f);
  view->content.Get(*view)->node()->GetChild(3)->SetActive(true);
  page->isDrag = true;  // the snap clears it
  Frame();
  EXPECT_EQ(page->pages, (std::vector<float>{0, 1 / 3.0f, 2 / 3.0f, 1}));
  EXPECT_FALSE(page->isDrag);
  EXPECT_FLOAT_EQ(page->thresholdValue, 0.11f);
}

TEST_F(PagersTest, TwoPagersKeepTheirOwnSnapState) {
  engine::ScrollView* a = Pager("A", 3);
  engine::ScrollView* b = Pager("B", 7);
  auto* pa = a->node()->AddComponent<ScrollPage>();
  auto* pb = b->node()->AddComponent<ScrollPage>();
  PastDelay();
  a->SetHorizontalNormalizedPosition(0.5f);
  Release(*pa);
  b->SetHorizontalNormalizedPosition(0.9f);
  Release(*pb);
  Frame();  // each pager sets its own threshold
  a->SetHorizontalNormalizedPosition(0.62f);
  Release(*pa);
  EXPECT_EQ(pa->currentPageIndex, 2);  // moved right from A's own last snap, by A's 0.2
  EXPECT_FLOAT_EQ(pb->thresholdValue, 0);
}

TEST_F(PagersTest, MarksFollowThePageCount) {
  engine::ScrollView* view = Pager("Pager", 3);
  auto* page = view->node()->AddComponent<ScrollPage>();
  auto* group = Add<engine::ToggleGroup>("Marks");
  auto* prefab = Add<engine::Toggle>("Mark");
  prefab->node()->SetActive(false);
  engine::Node* holder = engine::Node::New("MarkHolder", canvasNode);
  holder->SetActive(false);
  auto* marks = holder->AddComponent<hostui::ScrollPageMark>();
  marks->scrollPage.Set(page);
  marks->toggleGroup.Set(group);
  marks->togglePrefab.Set(prefab);
  holder->SetActive(true);  // created: it takes the pager's report
  ASSERT_TRUE(page->OnPageChanged);
  page->OnPageChanged(5, 2);
  ASSERT_EQ(marks->toggleList.size(), 5u);
  EXPECT_EQ(group->node()->childCount(), 5);
  EXPECT_TRUE(marks->toggleList[2]->isOn());
  EXPECT_TRUE(marks->toggleList[4]->node()->activeSelf());
  EXPECT_EQ(marks->toggleList[4]->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
  engine::Handle<engine::Toggle> last = marks->toggleList[4];
  marks->toggleList[0]->SetIsOnWithoutNotify(false);
  page->OnPageChanged(3, -1);
  EXPECT_EQ(marks->toggleList.size(), 3u);
  EXPECT_EQ(group->node()->childCount(), 3);  // destroyed at once
  EXPECT_FALSE(last);
  EXPECT_FALSE(marks->toggleList[0]->isOn());
  EXPECT_TRUE(marks->toggleList[2]->isOn());  // untouched

  // No template: one line, no marks.
  marks->togglePrefab.Set(nullptr);
  page->OnPageChanged(4, 0);
  EXPECT_EQ(marks->toggleList.size(), 3u);
  EXPECT_TRUE(log->Contains("no mark template"));
}

TEST_F(PagersTest, PageViewSnapsExtrapolatesAndGlidesInAFixedTime) {
  engine::ScrollView* view = NewScrollView("Pages", {400, 300}, {1600, 300});
  view->vertical = false;
  for (int i = 0; i < 4; ++i) NewRect("P" + std::to_string(i), view->content.Get(*view)->node());
  auto* pager = view->node()->AddComponent<PageView>();
  EXPECT_EQ(pager->posList, (std::vector<float>{0, 1 / 3.0f, 2 / 3.0f, 1}));
  std::vector<int> reports;
  pager->OnPageChanged = [&](int i) { reports.push_back(i); };

  view->SetHorizontalNormalizedPosition(0.2f);
  Release(*pager, EventKind::BeginDrag);
  view->SetHorizontalNormalizedPosition(0.45f);
  Release(*pager);
  EXPECT_EQ(pager->currentPageIndex, 1);

  pager->sensitivity = 1;
  view->SetHorizontalNormalizedPosition(0.3f);
  Release(*pager, EventKind::BeginDrag);
  view->SetHorizontalNormalizedPosition(0.45f);
  Release(*pager);  // counts as 0.6
  EXPECT_EQ(pager->currentPageIndex, 2);
  EXPECT_EQ(reports, (std::vector<int>{1, 2}));
  for (int i = 0; i < 4; ++i) eng.Step(0.05f);
  EXPECT_FALSE(pager->stopMove);
  EXPECT_LT(view->horizontalNormalizedPosition(), 2 / 3.0f - 0.001f);
  eng.Step(0.05f);  // 0.25 s = 1 ÷ smooting
  EXPECT_TRUE(pager->stopMove);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 2 / 3.0f, 1e-5);

  pager->pageTo(0);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0, 1e-5);
  view->SetHorizontalNormalizedPosition(0.5f);
  pager->pageTo(0);  // the present page: moves, reports nothing
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0, 1e-5);
  pager->pageTo(4);
  pager->pageTo(-1);
  EXPECT_EQ(reports, (std::vector<int>{1, 2, 0}));
}

TEST_F(PagersTest, PageViewPositionsStayInsideZeroToOne) {
  struct Case {
    float content;
    std::vector<float> pages;
  } cases[] = {
      {300, {0, 0, 0, 1}},   // no wider than the view: nothing to scroll
      {400, {0, 0, 0, 1}},
      {500, {0, 1, 1, 1}},   // one step of 400 is past the end already
  };
  for (const Case& c : cases) {
    engine::ScrollView* view = NewScrollView("Pages", {400, 300}, {c.content, 300});
    for (int i = 0; i < 4; ++i) NewRect("P", view->content.Get(*view)->node());
    auto* pager = view->node()->AddComponent<PageView>();
    EXPECT_EQ(pager->posList, c.pages) << c.content;
    pager->pageTo(1);
    EXPECT_FALSE(std::isnan(view->horizontalNormalizedPosition()));
    engine::Object::DestroyImmediate(view->node());
  }
}

class BannerTest : public PagersTest {
 protected:
  void SetUp() override {
    engine::Node* n = engine::Node::New("Banner", canvasNode);
    n->AddComponent<engine::RectTransform>();
    strip = NewRect("Container", n);
    item = NewRect("Item", strip->node());
    item->SetSizeDelta({200, 100});
    banner = n->AddComponent<hostui::BannerMove>();
    banner->moveItem.Set(item->node());
    Frame();
  }
  engine::RectTransform* strip = nullptr;
  engine::RectTransform* item = nullptr;
  hostui::BannerMove* banner = nullptr;
};

TEST_F(BannerTest, ASnapUndoesUpToHalfAnItemAndCompletesMore) {
  struct Case {
    float drag, move;
  } cases[] = {{90, -90}, {130, 70}, {100, -100}, {-100, -100}, {450, -50}, {0, 0}};
  for (const Case& c : cases) {
    const float x = strip->localPosition().x;
    log->Clear();
    banner->BeginDrag(300);
    banner->EndDrag(300 + c.drag);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(banner->canMove);
    EXPECT_FLOAT_EQ(strip->localPosition().x - x, c.move) << "drag " << c.drag;
    EXPECT_TRUE(log->Contains("start:300"));
    EXPECT_TRUE(log->Contains("end:" + hostui::NumberText(300 + c.drag)));
  }
}

TEST_F(BannerTest, AZeroItemWidthRefusesWithOneLine) {
  item->SetSizeDelta({0, 100});
  engine::Node* n = engine::Node::New("Flat", canvasNode);
  NewRect("Container", n);
  auto* flat = n->AddComponent<hostui::BannerMove>();
  flat->moveItem.Set(item->node());
  Frame();
  flat->BeginDrag(10);
  flat->EndDrag(60);
  Frame();
  EXPECT_FALSE(flat->canMove);
  EXPECT_EQ(log->Count("BannerMove on Flat"), 1);
}

TEST_F(PagersTest, AStripMovesOneItemPerCommand) {
  engine::Node* n = engine::Node::New("Strip", canvasNode);
  n->AddComponent<engine::RectTransform>();
  engine::RectTransform* strip = NewRect("Container", n);
  engine::RectTransform* item = NewRect("Item", strip->node());
  item->SetSizeDelta({150, 80});
  auto* move = n->AddComponent<hostui::ScrollViewMove>();
  move->moveItem.Set(item->node());
  Frame();
  move->MoveRight();
  Frame();
  move->MoveRight();  // under way: ignored
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(move->isMoving);
  EXPECT_EQ(strip->localPosition().x, -150);
  move->MoveLeft();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(strip->localPosition().x, 0);

  // Begun on a zero frame time: it still advances once time runs, and ends.
  engine::Time::SetTimeScale(0);
  Frame();
  move->MoveLeft();
  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(move->isMoving);
  EXPECT_EQ(strip->localPosition().x, 150);
}

TEST_F(PagersTest, AStripWithoutItsReferencesRefuses) {
  engine::Node* n = engine::Node::New("Bare", canvasNode);
  auto* move = n->AddComponent<hostui::ScrollViewMove>();
  Frame();
  move->MoveRight();
  EXPECT_FALSE(move->isMoving);
  EXPECT_GE(log->Count("ScrollViewMove on Bare"), 2);
}

TEST_F(PagersTest, DragExFollowsOnlyOverItsOwnGraphics) {
  canvasNode->AddComponent<engine::GraphicRaycaster>();
  auto* system = engine::Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  auto* view = NewScrollView<hostui::ScrollViewDragEx>("Drag", {400, 300}, {1200, 300});
  view->vertical = false;
  view->inertia = false;
  engine::RectTransform* content = view->content.Get(*view);
  content->node()->AddComponent<engine::Image>();
  auto* panel = Add<engine::Image>("Panel");  // another panel on top, over x 900 to 1000
  panel->rectTransform()->SetSizeDelta({100, 400});
  panel->rectTransform()->SetAnchoredPosition({310, 0});
  Frame();
  system->InjectPress({1035, 200});
  system->InjectMove({1020, 200});
  system->InjectMove({1005, 200});
  const float x1 = content->anchoredPosition().x;
  EXPECT_NEAR(x1, -15, 0.01f);
  system->InjectMove({950, 200});  // over the panel
  EXPECT_EQ(content->anchoredPosition().x, x1);
  system->InjectMove({850, 200});  // back over the content
  EXPECT_NEAR(content->anchoredPosition().x, x1 - 155, 0.01f);
  system->InjectRelease({850, 200});
}

}  // namespace
}  // namespace gridtest
