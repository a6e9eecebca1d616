/*
 * Measures and places the children of a layout node, with axis 0 for horizontal and 1 for
 * vertical. The horizontal input pass gathers rectChildren_, which the later passes reuse, so it
 * has to run first. Each input pass stores the group's minimum, preferred and flexible totals, and
 * the set passes share out the rect's real size from the children's sizes, those totals or the
 * grid's cells. Children are placed by insets from the left and top through SetChildAlongAxis.
 * Property changes ask for a new layout through MarkOwn.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Node.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/LayoutHelper.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float On(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float On(Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }
float& AxisRef(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// In place: what it asks runs no outside code.
bool IgnoresLayout(const Node& n) {
  for (const auto& owned : n.componentsInPlace())
    if (auto* in = KindCast<LayoutInput>(owned.get()); in && !owned->isDestroyed()) {
      // An input that is not a Behaviour has no enabled state and counts as it is; a disabled
      // Behaviour has no say.
      auto* b = KindCast<Behaviour>(owned.get());
      if ((!b || b->isActiveAndEnabled()) && in->ignoreLayout()) return true;
    }
  return false;
}

// Requests made while the layout is being rebuilt are dropped, so a setter called during a pass
// does not queue another one.
void MarkOwn(UiComponent& c) {
  if (!c.IsActive() || CanvasRebuildRegistry::isRebuildingLayout()) return;
  if (RectTransform* rt = c.rectTransform()) LayoutHelper::MarkLayoutForRebuild(*rt);
}
}  // namespace

// ---- LayoutGroup ----

LayoutGroup::LayoutGroup() = default;

// Null becomes default offsets, because the other methods read padding_ without a check. There is
// no test for an equal value, so passing the same object again after editing it still requests a
// layout.
void LayoutGroup::SetPadding(std::shared_ptr<RectOffset> p) {
  padding_ = p ? std::move(p) : std::make_shared<RectOffset>();
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) { Set(childAlignment_, a); }

void LayoutGroup::SetDirty() { MarkOwn(*this); }

void LayoutGroup::OnDisable() {
  // The rect is no longer driven: what was above it lays out again.
  if (RectTransform* rt = rectTransform(); rt && !CanvasRebuildRegistry::isRebuildingLayout())
    LayoutHelper::MarkLayoutForRebuild(*rt);
}

// Keeps the children in sibling order, without inactive ones, those lacking a RectTransform and
// those that opt out. The derived groups call this before they measure.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (const auto& owned : node()->childrenInPlace()) {
    Node* child = owned.get();
    if (!child->activeInHierarchy()) continue;
    auto* rt = KindCast<RectTransform>(child->transform());
    if (rt && !IgnoresLayout(*child)) rectChildren_.push_back(rt);
  }
}

// Reads the alignment as a cell of a table three wide, numbered row by row: 5 is column 2 and row
// 1, giving 1 horizontally and 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment_);
  return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// In a width of 200 with 10 of padding on both sides, content of 100 leaves a surplus of 80;
// centred, it starts at 10 + 40 = 50. A negative surplus moves centred content out over both edges
// equally.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + float(axis == 0 ? padding_->horizontal() : padding_->vertical());
  const float available = On(rectTransform()->rect().size(), axis);
  const float surplus = available - required;
  return float(axis == 0 ? padding_->left : padding_->top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

// Keeps the child's size delta. Since the anchors are brought together on this axis, that delta
// becomes its full size there, even if the child was stretched before.
void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale) {
  SetChildAlongAxis(child, axis, pos, On(child.sizeDelta(), axis), scale);
}

// Anchored to the top-left on that axis, so positions count from the left and top insets.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) {
  Vector2 amin = child.anchorMin(), amax = child.anchorMax(), sd = child.sizeDelta(), ap = child.anchoredPosition();
  const Vector2 pivot = child.pivot();
  AxisRef(amin, axis) = axis == 0 ? 0.0f : 1.0f;
  AxisRef(amax, axis) = axis == 0 ? 0.0f : 1.0f;
  AxisRef(sd, axis) = size;
  // Converts an inset to the pivot's position. With pos 10, size 40, a centred pivot and scale 1,
  // x becomes 30 and y becomes -30, as y runs upward from the top anchor.
  AxisRef(ap, axis) = axis == 0 ? pos + size * pivot.x * scale : -pos - size * (1 - pivot.y) * scale;
  child.Set(amin, amax, pivot, ap, sd);
  LayoutHelper::NotifyDriven(child);
}

// ---- horizontal and vertical ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, float& min,
                                                    float& preferred, float& flexible) const {
  // A child whose size is not controlled reports its present size as both minimum and preferred,
  // so its share neither shrinks nor grows between the two.
  if (!control_[axis]) {
    min = On(child.sizeDelta(), axis);
    preferred = min;
    flexible = 0;
  } else {
    const LayoutHelper::AxisSizes s = LayoutHelper::GetSizes(child, axis);
    min = s.min;
    preferred = s.preferred;
    flexible = s.flexible;
  }
  // Applies to uncontrolled children too: their cell may grow, and they are then aligned inside it
  // instead of being stretched.
  if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = float(axis == 0 ? padding()->horizontal() : padding()->vertical());
  float tMin = combinedPadding, tPref = combinedPadding, tFlex = 0;
  // True when the axis crosses the stacking direction: axis 1 of a horizontal group or axis 0 of a
  // vertical one.
  const bool alongOther = isVertical != (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float mn, pf, fx;
    GetChildSizes(*child, axis, mn, pf, fx);
    const float scale = useScale_[axis] ? On(child->localScale(), axis) : 1.0f;
    if (alongOther) {
      // Across the stack the children lie side by side, so the largest one decides, with the
      // padding counted once.
      tMin = std::max(mn * scale + combinedPadding, tMin);
      tPref = std::max(pf * scale + combinedPadding, tPref);
      tFlex = std::max(fx * scale, tFlex);
    } else {
      tMin += mn * scale + spacing_;
      tPref += pf * scale + spacing_;
      tFlex += fx * scale;
    }
  }
  // The loop added a gap after each child, one too many. Children of 50 and 30 with spacing 10 and
  // padding 20 come to 20 + 60 + 40 - 10 = 110.
  if (!alongOther && !rectChildren_.empty()) {
    tMin -= spacing_;
    tPref -= spacing_;
  }
  tPref = std::max(tMin, tPref);
  SetLayoutInputForAxis(tMin, tPref, tFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = On(rectTransform()->rect().size(), axis);
  const bool control = control_[axis];
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOther = isVertical != (axis == 1);
  const std::size_t n = rectChildren_.size();
  auto childAt = [&](std::size_t i) { return rectChildren_[reverse_ ? n - 1 - i : i]; };

  if (alongOther) {
    const float inner = size - float(axis == 0 ? padding()->horizontal() : padding()->vertical());
    for (std::size_t i = 0; i < n; ++i) {
      RectTransform* child = childAt(i);
      float mn, pf, fx;
      GetChildSizes(*child, axis, mn, pf, fx);
      const float scale = useScale_[axis] ? On(child->localScale(), axis) : 1.0f;
      // With an inner size of 80, a minimum of 20 and a preferred size of 50, a rigid child gets
      // 50 and a flexible one 80. The inner max keeps the upper bound from falling below the
      // minimum, which std::clamp requires.
      const float required = std::clamp(inner, mn, std::max(mn, fx > 0 ? size : pf));
      const float start = GetStartOffset(axis, required * scale);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required, scale);
      } else {
        const float offsetInCell = (required - On(child->sizeDelta(), axis)) * alignment;
        SetChildPositionAlongAxis(*child, axis, start + offsetInCell, scale);
      }
    }
    return;
  }

  float pos = float(axis == 0 ? padding()->left : padding()->top);
  float flexMultiplier = 0;
  const float surplus = size - totalPreferred(axis);
  if (surplus > 0) {
    // Without flexible children the whole row or column shifts by the alignment. The padding is
    // taken off the total because GetStartOffset adds it again. Otherwise the surplus is divided
    // by weight: 90 over weights 1 and 2 gives 30 and 60.
    if (totalFlexible(axis) == 0)
      pos = GetStartOffset(axis, totalPreferred(axis) - float(axis == 0 ? padding()->horizontal() : padding()->vertical()));
    else if (totalFlexible(axis) > 0)
      flexMultiplier = surplus / totalFlexible(axis);
  }
  float minMaxLerp = 0;
  // A size of 150 between a minimum of 100 and a preferred 200 gives 0.5, so each child lands
  // halfway between its own two sizes. Below the minimum the result stays 0 and the children
  // overflow. The test avoids dividing by zero.
  if (totalMin(axis) != totalPreferred(axis))
    minMaxLerp = Clamp01((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)));
  for (std::size_t i = 0; i < n; ++i) {
    RectTransform* child = childAt(i);
    float mn, pf, fx;
    GetChildSizes(*child, axis, mn, pf, fx);
    const float scale = useScale_[axis] ? On(child->localScale(), axis) : 1.0f;
    float childSize = mn + (pf - mn) * minMaxLerp;
    childSize += fx * flexMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - On(child->sizeDelta(), axis)) * alignment;
      SetChildPositionAlongAxis(*child, axis, pos + offsetInCell, scale);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child still takes up
    // its whole share.
    pos += childSize * scale + spacing_;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

// ---- grid ----

void GridLayoutGroup::SetCellSize(Vector2 s) { Set(cellSize_, s); }
void GridLayoutGroup::SetSpacing(Vector2 s) { Set(spacing_, s); }
// The count is used as a divisor in the row and column sums, so it stays at least 1.
void GridLayoutGroup::SetConstraintCount(int n) { Set(constraintCount_, std::max(1, n)); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(rectChildren_.size());
  int minColumns = 0, preferredColumns = 0;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      minColumns = preferredColumns = constraintCount_;
      break;
    case Constraint::FixedRowCount:
      // Seven children in 3 rows need 3 columns. The small subtraction keeps a quotient just above
      // a whole number from adding a column.
      minColumns = preferredColumns = int(std::ceil(float(count) / float(constraintCount_) - 0.001f));
      break;
    case Constraint::Flexible:
      minColumns = 1;
      // Aims at a square: ten children prefer 4 columns.
      preferredColumns = int(std::ceil(std::sqrt(float(count))));
      break;
  }
  const float pad = float(padding()->horizontal());
  // One spacing comes off because n columns have n - 1 gaps: 3 columns of 100 with spacing 10 and
  // padding 20 take 20 + 330 - 10 = 340. The -1 states no opinion on flexible size.
  SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * float(minColumns) - spacing_.x,
                        pad + (cellSize_.x + spacing_.x) * float(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren_.size());
  int minRows = 0;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      minRows = int(std::ceil(float(count) / float(constraintCount_) - 0.001f));
      break;
    case Constraint::FixedRowCount:
      minRows = constraintCount_;
      break;
    case Constraint::Flexible: {
      // Uses the rect's actual width, so the widths must be set before this pass. A width of 340
      // with padding 20, cells of 100 and spacing 10 holds 330 / 110 = 3 columns.
      const float width = rectTransform()->rect().width;
      const float step = cellSize_.x + spacing_.x;
      const int columns =
          step <= 0 ? INT_MAX
                    : std::max(1, int(std::floor((width - float(padding()->horizontal()) + spacing_.x + 0.001f) / step)));
      minRows = int(std::ceil(float(count) / float(columns)));
      break;
    }
  }
  const float space = float(padding()->vertical()) + (cellSize_.y + spacing_.y) * float(minRows) - spacing_.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const int count = static_cast<int>(rectChildren_.size());
  if (axis == 0) {
    // Sizes only; positions need both axes and come with the vertical pass.
    for (RectTransform* child : rectChildren_) {
      child->Set({0, 1}, {0, 1}, child->pivot(), child->anchoredPosition(), cellSize_);
      LayoutHelper::NotifyDriven(*child);
    }
    return;
  }
  // With no children the clamps below would have an upper bound of 0 under their lower bound of 1.
  if (count == 0) return;
  const Rect r = rectTransform()->rect();
  // Counts the cells that fit, at least one. The extent gains one spacing since the last cell
  // needs none after it. A step of zero or less would fit without end, so it gives INT_MAX, which
  // the clamps below cut down to the child count.
  auto fit = [&](float extent, float cell, float space, int pad) {
    const float step = cell + space;
    return step <= 0 ? INT_MAX : std::max(1, int(std::floor((extent - float(pad) + space + 0.001f) / step)));
  };
  int cellsX = 1, cellsY = 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      cellsX = constraintCount_;
      if (count > cellsX) cellsY = count / cellsX + (count % cellsX > 0 ? 1 : 0);
      break;
    case Constraint::FixedRowCount:
      cellsY = constraintCount_;
      if (count > cellsY) cellsX = count / cellsY + (count % cellsY > 0 ? 1 : 0);
      break;
    case Constraint::Flexible:
      cellsX = fit(r.width, cellSize_.x, spacing_.x, padding()->horizontal());
      cellsY = fit(r.height, cellSize_.y, spacing_.y, padding()->vertical());
      break;
  }
  // The corner's value splits into a horizontal part and a vertical part: 3 gives 1 and 1, which
  // mirrors both axes.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  int perMain, actualX, actualY;
  // The actual counts cover cells in use, not those that would fit: four children where ten
  // columns fit make a block 4 wide, and the alignment then centres that block and not the empty
  // cells.
  if (startAxis_ == Axis::Horizontal) {
    perMain = cellsX;
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, int(std::ceil(float(count) / float(perMain))));
  } else {
    perMain = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, int(std::ceil(float(count) / float(perMain))));
  }
  const Vector2 required{float(actualX) * cellSize_.x + float(actualX - 1) * spacing_.x,
                         float(actualY) * cellSize_.y + float(actualY - 1) * spacing_.y};
  const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int x, y;
    if (startAxis_ == Axis::Horizontal) {
      x = i % perMain;
      y = i / perMain;
    } else {
      x = i / perMain;
      y = i % perMain;
    }
    // Counts from the far side: in a block 3 wide, column 0 becomes 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform& child = *rectChildren_[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * float(x), cellSize_.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * float(y), cellSize_.y);
  }
}

// ---- element and fitter ----

void LayoutElement::SetDirty() { MarkOwn(*this); }

void SizeFitter::SetDirty() { MarkOwn(*this); }

void SizeFitter::SetHorizontalFit(Fit f) {
  if (f == fit_[0]) return;
  fit_[0] = f;
  SetDirty();
}

void SizeFitter::SetVerticalFit(Fit f) {
  if (f == fit_[1]) return;
  fit_[1] = f;
  SetDirty();
}

// Leaves the axis alone when unconstrained. The size comes from the rect's own layout inputs, so
// they have to be computed before this runs.
void SizeFitter::FitAlongAxis(int axis) {
  const Fit fit = fit_[axis];
  RectTransform* rt = rectTransform();
  if (fit == Fit::Unconstrained || !rt) return;
  const float size = fit == Fit::MinSize ? LayoutHelper::GetMinSize(*rt, axis) : LayoutHelper::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
  LayoutHelper::NotifyDriven(*rt);
}

}  // namespace engine
