// The recycling list: filling, rows at the edges, grids, the slack, motion guards, movement,
// the normalised position and scrollbars, the cell table and the mended cases.

#include <algorithm>
#include <cmath>
#include <map>

#include "ListFixture.h"
#include "engine/Time.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Scrollbar.h"
#include "ui/input/UIEvent.h"

namespace liststest {
namespace {

using engine::Vector2;

// The refill starts at data index 5, so child i must carry the name 5 + i. A gap, a repeat or a
// wrong order among the children shows up in the name check.
TEST_F(ListTest, ARefillPlacesRowsToFillTheViewFromTheOffset) {
  MakeList(1000)->RefillCells(5);
  Frame();
  const auto shown = Shown();
  ASSERT_GE(shown.size(), 8u);  // 400 ÷ 50
  EXPECT_LE(shown.size(), 8u + 3);  // no more than the slack allows
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], std::to_string(5 + i));
  EXPECT_EQ(list->itemTypeStart, 5);
  // itemTypeEnd is one past the last placed index: eight rows from 5 would make it 13, and 13 − 5
  // is the child count again.
  EXPECT_EQ(list->itemTypeEnd - list->itemTypeStart, static_cast<int>(shown.size()));
  EXPECT_EQ(hostui::WendleRect::rectDic().Get(7)->node()->name(), "7");
  EXPECT_EQ(hostui::UIEvent::TableKey(7), hostui::WendleRect::rectDic().Get(7));
}

TEST_F(ListTest, EmptyAndMissingSourcesPlaceNothing) {
  MakeList(0)->RefillCells(0);
  EXPECT_TRUE(Shown().empty());
  // With no items there is no range to scroll over, and the position is expected to answer the
  // fixed middle value.
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0.5f);
  list->totalCount = 20;
  // Now there are items but nothing to make cells from, which must end the same way as having no
  // items.
  list->prefabSource.reset();
  list->RefillCells(0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ListTest, EveryPlacedCellIsGivenBackOnceOverALongFling) {
  MakeList(1000)->RefillCells(0);
  Frame();
  for (int i = 0; i < 240; ++i) {
    // Set anew for each frame, because inertia would otherwise let it decay. Upward motion brings
    // later items in. At 4000 units a second a frame of 1/60 s moves about 67 units, more than one
    // row of 50, so rows come and go almost continuously.
    list->velocity = {0, 4000};
    Frame();
    // Both callbacks keep a record, so placements less returns must equal the cells still under
    // the content. Checking inside the loop stops the test at the first frame that loses or
    // doubles a cell.
    ASSERT_EQ(filled.size() - returned.size(), content()->node()->childCount());
  }
  EXPECT_GT(list->itemTypeStart, 100) << "the fling went far";
  // The cells still shown must be given back too before the two records can match.
  list->ClearCells();
  // Counted by index and not as totals: an index placed twice must be given back twice, and a
  // return under a wrong index cannot hide behind an equal sum.
  std::map<int, int> placed, given;
  for (int i : filled) ++placed[i];
  for (int i : returned) ++given[i];
  EXPECT_EQ(placed, given);
  EXPECT_EQ(hostui::WendleRect::rectDic().Count(), 0) << "given-back cells leave the table";
}

TEST_F(ListTest, AGridOfThreeWithTenItemsHoldsRowsOfThreeAndALastOfOne) {
  MakeList(10, 3);
  // No refill runs here, so each call adds one row by hand and answers the height gained. Ten
  // items in threes make 3 + 3 + 3 + 1 cells over the four calls.
  for (int row = 0; row < 4; ++row) EXPECT_GT(list->NewItemAtEnd(), 0) << row;
  EXPECT_EQ(content()->node()->childCount(), 10);
  EXPECT_EQ(list->NewItemAtEnd(), 0) << "past the last row";
  EXPECT_GT(list->DeleteItemAtEnd(), 0);
  EXPECT_EQ(content()->node()->childCount(), 9) << "the last row's one cell, stopping at a multiple of 3";
  EXPECT_EQ(list->itemTypeEnd, 9);
}

TEST_F(ListTest, ARowTallerThanTheSlackRaisesItToOnePointOneTimesTheRow) {
  MakeList(10, 3);
  // Set before the first row is placed, so that row measures 150 against a slack of 100, and 150 ×
  // 1.1 gives the 165 expected below.
  content()->node()->GetComponent<engine::GridLayoutGroup>()->SetCellSize({100, 150});
  ASSERT_FLOAT_EQ(list->threshold, 100);
  EXPECT_FLOAT_EQ(list->NewItemAtEnd(), 150);
  EXPECT_FLOAT_EQ(list->threshold, 165);
  // Another row of 150 is within the slack of 165, so it must not raise it again.
  list->NewItemAtEnd();
  EXPECT_FLOAT_EQ(list->threshold, 165) << "grows, never shrinks, and only past itself";
}

TEST_F(ListTest, AFiniteListInMotionKeepsItsRowsNearItsEnds) {
  struct Case {
    bool moving;
    int start, end;  // rows present
    bool atEndRemoves, atStartRemoves;
  };
  // Rows present run from start to end − 1 of 20 items, so {15, 20} shows item 19 while {14, 19}
  // stops at 18. The last case holds the whole list at rest and may remove at both ends: motion is
  // what brings the guard in.
  const Case cases[] = {
      {true, 0, 5, false, true},    // first row present: the far end is kept
      {true, 15, 20, true, false},  // last item present: the start is kept
      {true, 14, 19, true, false},  // next-to-last item present
      {true, 5, 10, true, true},
      {false, 0, 20, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end) + (c.moving ? " moving" : ""));
    for (bool atEnd : {true, false}) {
      // A delete changes the window, so each direction gets a new list; running the set-up by hand
      // gives it a bundle and a canvas again.
      eng.Reset();
      SetUp();
      MakeList(20);
      // Putting both ends on the same index makes an empty window there. NewItemAtEnd then grows
      // it to exactly the case's rows, which a refill would choose by the view's height instead.
      list->itemTypeStart = list->itemTypeEnd = c.start;
      while (list->itemTypeEnd < c.end) list->NewItemAtEnd();
      list->velocity = c.moving ? Vector2{0, 50} : Vector2{};
      // The delete calls answer the size removed, so 0 means the guard kept the row.
      if (atEnd) EXPECT_EQ(list->DeleteItemAtEnd() > 0, c.atEndRemoves);
      else EXPECT_EQ(list->DeleteItemAtStart() > 0, c.atStartRemoves);
    }
  }
}

TEST_F(ListTest, EndAndReverseRefills) {
  MakeList(3)->RefillCellsFromEnd(0);
  Frame();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_FLOAT_EQ(content()->anchoredPosition().y, 0) << "shorter than the view";
  list->totalCount = 100;
  list->RefillCellsFromEnd(0);
  EXPECT_EQ(Shown().back(), "99");
  // The last row's lower edge must meet the view's: ten rows, for example, make a content of 500
  // that sits 500 − 400 = 100 up.
  EXPECT_NEAR(content()->anchoredPosition().y, 50.0f * Shown().size() - 400, 1e-3f);
  // Emptied so that the first entries are those of the reverse refill alone.
  filled.clear();
  list->reverseDirection = true;
  // In reverse, offset 0 counts from the far end, and cells are placed backwards from item 99.
  list->RefillCells(0);
  ASSERT_FALSE(filled.empty());
  EXPECT_EQ(filled.front(), 99) << "the window ends at the last item";
  EXPECT_EQ(filled[1], 98);
}

TEST_F(ListTest, ElasticDragShowsEightyPastTheEdgeAsAboutThirtyNinePointSix) {
  MakeList(1000)->RefillCells(0);
  Frame();
  engine::PointerData p;
  p.position = {640, 350};
  list->OnEvent(engine::EventKind::BeginDrag, p);
  p.position = {640, 270};  // the content pulled 80 down, past its top
  list->OnEvent(engine::EventKind::Drag, p);
  // 1.11 is 1 + 0.55 × 80 ÷ 400, so the pull of 80 shows as 400 × (1 − 0.9009), about 39.6. The
  // sign is negative because the content moved down.
  EXPECT_NEAR(content()->anchoredPosition().y, -400 * (1 - 1 / 1.11f), 0.05f);
  list->OnEvent(engine::EventKind::EndDrag, p);
  // Two seconds of frames after the release, enough for the content to settle back on its edge.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(content()->anchoredPosition().y, 0, 0.01f) << "the elastic return";
}

TEST_F(ListTest, InertiaDecaysByTheRatePerSecondAndStopsUnderOneUnitPerSecond) {
  MakeList(1000)->RefillCells(0);
  Frame();
  list->velocity = {0, 100};
  Frame(0.5f);
  // Half a second keeps 0.135^0.5, about 0.367, of the speed: 100 falls to about 36.7.
  EXPECT_NEAR(list->velocity.y, 100 * std::pow(0.135f, 0.5f), 1e-3f);
  // 1.5 × 0.367 is about 0.55, under the limit of 1, so one such frame must end the motion with an
  // exact 0.
  list->velocity = {0, 1.5f};
  Frame(0.5f);
  EXPECT_EQ(list->velocity.y, 0);
  // A zero frame time changes nothing and makes no NaN.
  list->velocity = {0, 100};
  Frame(0);
  EXPECT_TRUE(std::isfinite(content()->anchoredPosition().y));
  EXPECT_TRUE(std::isfinite(list->velocity.y));
}

TEST_F(ListTest, TheNormalisedPositionRoundTripsAndDrivesTheScrollbar) {
  MakeList(1000)->RefillCells(0);
  engine::RectTransform* barRect = Rect("Bar", list->node(), {20, 400});
  auto* bar = barRect->node()->AddComponent<engine::Scrollbar>();
  list->verticalScrollbar.Set(bar);
  Frame();
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0, 1e-3f) << "0 is the list's start";
  // The steps go both ways and finish with a jump over the whole list, from 1 to 0, so the
  // position cannot depend on having scrolled there gradually.
  for (float v : {0.5f, 0.25f, 1.0f, 0.0f}) {
    list->SetVerticalNormalizedPosition(v);
    Frame();
    // One row is 50 ÷ (50,000 − 400), about 0.001 of the range, so the tolerance amounts to about
    // two rows.
    EXPECT_NEAR(list->verticalNormalizedPosition(), v, 2e-3f);
    EXPECT_NEAR(bar->value(), v, 2e-3f);
  }
  // The bar's size is the view's share of the whole estimated list.
  EXPECT_NEAR(bar->size(), 400.0f / (50 * 1000), 1e-4f);
}

TEST_F(ListTest, TheCellTableNeverAnswersAGivenBackOrDestroyedCell) {
  MakeList(1000)->RefillCells(0);
  engine::RectTransform* third = hostui::WendleRect::rectDic().Get(3);
  ASSERT_TRUE(third);
  list->RefillCells(500);
  EXPECT_EQ(hostui::WendleRect::rectDic().Get(3), nullptr) << "given back by the refill";
  EXPECT_TRUE(hostui::WendleRect::rectDic().ContainsKey(501));
  // Destroying the node directly goes past the list's give-back, so the table itself has to notice
  // that its cell is gone.
  engine::Object::DestroyImmediate(hostui::WendleRect::rectDic().Get(501)->node());
  EXPECT_EQ(hostui::WendleRect::rectDic().Get(501), nullptr);
  EXPECT_FALSE(hostui::WendleRect::rectDic().ContainsKey(501));
  // A cell shown for an index by a second list keeps its entry when the first list gives its own back.
  hostui::WendleRect::rectDic().Set(502, third);
  list->ClearCells();
  EXPECT_EQ(hostui::WendleRect::rectDic().Get(502), third);
}

TEST_F(ListTest, TheCellTableKeepsEachIndexApartWhateverOrderCellsComeAndGoIn) {
  hostui::WendleCellTable table;
  std::map<int, engine::RectTransform*> cells;
  // The keys arrive unsorted and include a negative one, so neither insertion order nor sign may
  // matter to the lookup.
  for (int i : {5, 1, 9, 3, -2, 7}) table.Set(i, cells[i] = Rect(std::to_string(i), canvasNode, {10, 10}));
  for (const auto& [i, c] : cells) EXPECT_EQ(table.Get(i), c) << i;
  EXPECT_EQ(table.Get(4), nullptr);
  EXPECT_EQ(table.Count(), 6);
  // The cell of 9 now stands under both 3 and 9; erasing 3 further down must leave the entry for 9
  // alone.
  table.Set(3, cells[9]);  // a second cell for one index replaces the first
  EXPECT_EQ(table.Get(3), cells[9]);
  table.EraseIf(3, cells[5]);  // names another cell: kept
  EXPECT_EQ(table.Get(3), cells[9]);
  table.EraseIf(3, cells[9]);
  table.Erase(-2);
  table.Erase(4);  // absent: nothing happens
  EXPECT_FALSE(table.ContainsKey(3));
  EXPECT_FALSE(table.ContainsKey(-2));
  for (int i : {1, 5, 7, 9}) EXPECT_EQ(table.Get(i), cells[i]) << i;
  // Six entries less the two erased; replacing 3 and erasing the absent 4 must not change the
  // count.
  EXPECT_EQ(table.Count(), 4);
}

TEST_F(ListTest, ACellWithoutADecimalNameIsLoggedLeftInTheTableAndStillGivenBack) {
  MakeList(1000);
  // Replaced before the refill, so that the cell for index 2 gets a name that cannot be read back
  // as a number when it is given back.
  list->_handle = [this](engine::RectTransform* cell, int index) {
    cell->node()->SetName(index == 2 ? "two" : std::to_string(index));
    filled.push_back(index);
  };
  list->RefillCells(0);
  engine::RectTransform* two = hostui::WendleRect::rectDic().Get(2);
  ASSERT_TRUE(two);
  halltest::LogCapture log;
  list->ClearCells();
  EXPECT_TRUE(log.Contains("cell name 'two' is not a decimal index"));
  EXPECT_EQ(content()->node()->childCount(), 0);
  EXPECT_EQ(hostui::WendleRect::rectDic().Get(2), two) << "its entry is left alone";
  // The cell has left the content, yet the return callback was not told of index 2, since the name
  // gave no index.
  EXPECT_EQ(std::count(returned.begin(), returned.end(), 2), 0);
}

TEST_F(ListTest, RefreshGivesCellsNewDataAndAnEndlessListRefreshesEveryCell) {
  struct Capture : hostui::WendleDataSource {
    std::vector<int> got;
    void ProvideData(engine::Transform*, int index) override { got.push_back(index); }
  };
  auto capture = std::make_shared<Capture>();
  MakeList(-1)->RefillCells(0);
  // Attached after the refill, so it records what the refresh delivers and nothing from the first
  // fill.
  list->dataSource = capture;
  const int cells = content()->node()->childCount();
  list->RefreshCells();
  EXPECT_EQ(static_cast<int>(capture->got.size()), cells);
  EXPECT_EQ(content()->node()->childCount(), cells);
  // A finite list shorter than its cells gives the rest back.
  capture->got.clear();
  list->totalCount = 3;
  // The cells start at index 0, so with three items left the first three get data and the rest
  // must go.
  list->RefreshCells();
  EXPECT_EQ(capture->got, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(content()->node()->childCount(), 3);
  EXPECT_TRUE(filled.size() > 3u);
}

TEST_F(ListTest, AListUsedAfterDeletingThePoolGetsItsPoolBack) {
  MakeList(1000)->RefillCells(0);
  // The list still shows cells at this point, so the next refill has to replace them as well as
  // find a pool again.
  list->DelectPool();
  list->RefillCells(10);
  EXPECT_EQ(Shown().front(), "10");
  EXPECT_GE(Shown().size(), 8u);
}

// The horizontal list: cells laid left to right from the offset, a leftward fling brings later
// items in, and every placed cell is given back once.
TEST_F(ListTest, AHorizontalListFillsAcrossAndRecyclesOverAFling) {
  engine::RectTransform* view = Rect("Row", canvasNode, {400, 400});
  auto* row = view->node()->AddComponent<hostui::WendleHorizontalRect>();
  engine::RectTransform* strip = Rect("Content", view->node(), {0, 0});
  strip->SetAnchorMin({0, 0});
  strip->SetAnchorMax({0, 1});
  strip->SetPivot({0, 0.5f});
  auto* h = strip->node()->AddComponent<engine::HorizontalLayoutGroup>();
  // The group leaves widths alone so that each cell keeps the template's 100, which the expected
  // cell count rests on.
  h->SetChildControlWidth(false);
  h->SetChildForceExpandWidth(false);
  strip->node()->AddComponent<engine::SizeFitter>()->SetHorizontalFit(engine::SizeFitter::Fit::PreferredSize);
  row->content.Set(strip);
  row->prefabSource = std::make_shared<hostui::WendlePrefabSource>();
  row->prefabSource->prefabName = "cell";
  row->totalCount = 1000;
  row->_handle = [this](engine::RectTransform* cell, int index) {
    cell->node()->SetName(std::to_string(index));
    filled.push_back(index);
  };
  row->_ToPoolObjhandle = [this](engine::Transform*, int index) { returned.push_back(index); };
  row->RefillCells(5);
  Frame();
  // Collected by hand because Shown() goes through the fixture's list, which stays null when
  // MakeList is not called.
  std::vector<std::string> shown;
  for (engine::Node* c : strip->node()->children()) shown.push_back(c->name());
  ASSERT_GE(shown.size(), 4u);  // 400 ÷ 100
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], std::to_string(5 + i));
  // The names prove the order of the children but not where they lie, so the positions are
  // compared too.
  const float firstX = strip->node()->GetChild(0)->transform()->position().x;
  EXPECT_LT(firstX, strip->node()->GetChild(1)->transform()->position().x) << "left to right";

  for (int i = 0; i < 120; ++i) {
    // Leftward is negative x. At full speed 120 frames cover up to 8000 units, or 80 cells of 100,
    // which leaves room above the 50 asked for below.
    row->velocity = {-4000, 0};
    Frame();
    ASSERT_EQ(filled.size() - returned.size(), strip->node()->childCount());
  }
  EXPECT_GT(row->itemTypeStart, 50) << "the fling went far";
  EXPECT_EQ(strip->node()->GetChild(0)->name(), std::to_string(row->itemTypeStart));
  row->ClearCells();
  std::map<int, int> placed, given;
  for (int i : filled) ++placed[i];
  for (int i : returned) ++given[i];
  EXPECT_EQ(placed, given);
}

}  // namespace
}  // namespace liststest
