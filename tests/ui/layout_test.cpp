#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutHelper.h"

namespace uitest {
namespace {

using engine::GridLayoutGroup;
using engine::LayoutElement;
using engine::RectTransform;
using engine::Vector2;

// The child's rect in its parent's rect, measured from the parent's top-left corner, y down.
engine::Rect FromTopLeft(const RectTransform& child) {
  const auto parent = child.parentRect();
  const auto c = child.GetLocalCorners();
  const Vector2 at(child.localPosition());
  return {at.x + c[1].x - parent.xMin(), parent.yMax() - (at.y + c[1].y), child.rect().width, child.rect().height};
}

class Layout : public UiTest {};

TEST_F(Layout, PaddedVerticalGroup) {
  auto* group = Add<engine::VerticalLayoutGroup>("Column");
  group->rectTransform()->SetSizeDelta({200, 400});
  group->SetPadding(std::make_shared<engine::RectOffset>(10, 20, 30, 40));
  group->SetSpacing(5);
  group->SetChildForceExpandHeight(false);
  std::vector<RectTransform*> rows;
  const float heights[] = {50, 60, 70};
  for (float h : heights) {
    auto* e = Add<LayoutElement>("Row", group->node());
    e->SetPreferredHeight(h);
    rows.push_back(e->rectTransform());
  }
  std::vector<RectTransform*> driven;
  engine::LayoutHelper::SetDrivenCallback([&](RectTransform* rt) { driven.push_back(rt); });
  Frame();
  engine::LayoutHelper::SetDrivenCallback(nullptr);

  const float tops[] = {30, 85, 150};
  for (int i = 0; i < 3; ++i) {
    const auto r = FromTopLeft(*rows[std::size_t(i)]);
    EXPECT_NEAR(r.x, 10, 1e-3) << i;
    EXPECT_NEAR(r.width, 170, 1e-3) << i;  // forced to the inner width
    EXPECT_NEAR(r.y, tops[i], 1e-3) << i;
    EXPECT_NEAR(r.height, heights[i], 1e-3) << i;
  }
  EXPECT_NEAR(group->preferredHeight(), 30 + 50 + 5 + 60 + 5 + 70 + 40, 1e-3);
  EXPECT_EQ(driven.size(), 6u);  // each row, once per axis

  // A row leaving the layout closes the gap at the next rebuild.
  rows[1]->node()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
  Frame();
  EXPECT_NEAR(FromTopLeft(*rows[2]).y, 85, 1e-3);
}

TEST_F(Layout, ThreeColumnGridOfTen) {
  auto* grid = Add<GridLayoutGroup>("Grid");
  grid->rectTransform()->SetSizeDelta({400, 300});
  grid->SetCellSize({100, 50});
  grid->SetSpacing({10, 5});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 10; ++i) cells.push_back(NewRect("Cell", grid->node()));
  Frame();
  for (int i = 0; i < 10; ++i) {
    const auto r = FromTopLeft(*cells[std::size_t(i)]);
    EXPECT_NEAR(r.x, float(i % 3) * 110, 1e-3) << i;
    EXPECT_NEAR(r.y, float(i / 3) * 55, 1e-3) << i;
    EXPECT_EQ(r.size(), Vector2(100, 50)) << i;
  }
  EXPECT_NEAR(grid->preferredWidth(), 320, 1e-3);
  EXPECT_NEAR(grid->minHeight(), 4 * 55 - 5, 1e-3);

  // From the lower-right corner, column by column.
  grid->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
  grid->SetStartAxis(GridLayoutGroup::Axis::Vertical);
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
  Frame();
  // 3 rows, 4 columns: cell 0 at the last column and row, cell 4 one column left of it.
  EXPECT_NEAR(FromTopLeft(*cells[0]).x, 3 * 110, 1e-3);
  EXPECT_NEAR(FromTopLeft(*cells[0]).y, 2 * 55, 1e-3);
  EXPECT_NEAR(FromTopLeft(*cells[4]).x, 2 * 110, 1e-3);
  EXPECT_NEAR(FromTopLeft(*cells[4]).y, 55, 1e-3);
}

TEST_F(Layout, FitterTakesThePreferredSizeOfItsGroup) {
  auto* row = Add<engine::HorizontalLayoutGroup>("Row");
  row->SetSpacing(4);
  row->SetPadding(std::make_shared<engine::RectOffset>(2, 2, 1, 1));
  auto* fitter = row->node()->AddComponent<engine::SizeFitter>();
  fitter->SetHorizontalFit(engine::SizeFitter::Fit::PreferredSize);
  fitter->SetVerticalFit(engine::SizeFitter::Fit::MinSize);
  for (float w : {30.0f, 40.0f}) {
    auto* e = Add<LayoutElement>("Item", row->node());
    e->SetPreferredWidth(w);
    e->SetMinHeight(12);
  }
  Frame();
  EXPECT_NEAR(row->rectTransform()->rect().width, 2 + 30 + 4 + 40 + 2, 1e-3);
  EXPECT_NEAR(row->rectTransform()->rect().height, 1 + 12 + 1, 1e-3);

  // A higher-priority element on the group's node wins over the group's own answer.
  auto* over = row->node()->AddComponent<LayoutElement>();
  over->SetPreferredWidth(500);
  Frame();
  EXPECT_NEAR(row->rectTransform()->rect().width, 500, 1e-3);
  // ... and the children then share the extra width (forced expansion).
  EXPECT_NEAR(row->rectChildren()[0]->rect().width + row->rectChildren()[1]->rect().width, 500 - 4 - 4, 1e-3);
}

}  // namespace
}  // namespace uitest
