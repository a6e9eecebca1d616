/*
 * Collects size requests up a tree of rects and hands sizes back down it, one axis at a time.
 * LayoutHelper::RunLayout calls the horizontal input methods children first, then the horizontal
 * set methods parents first, and repeats both for the vertical axis. Groups report totals that a
 * parent group can read through LayoutHelper, as it reads a LayoutElement's values. Groups and
 * SizeFitter do the placing and sizing. Property setters lead to SetDirty, which asks for a later
 * run instead of moving anything at once.
 */
#pragma once
// Layout groups: components that place and size their active children (those not ignoring
// layout) and report the totals as their own layout input. Horizontal and vertical groups
// line children up with padding, spacing, child alignment, control of the children's sizes
// and forced expansion; the grid places fixed-size cells row by row or column by column from
// a start corner, with flexible, fixed-column or fixed-row counts. Main thread only.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class RectTransform;

// Being input and controller at once lets groups nest. LayoutHelper::MarkLayoutForRebuild climbs
// only while the parent carries a live LayoutGroup, so a plain node between two groups ends the
// climb and the inner one is queued by itself.
class LayoutGroup : public UiComponent, public LayoutInput, public LayoutController {
 public:
  // The caller gets shared ownership of a mutable RectOffset, so an edit through the pointer
  // changes the padding without a call to SetPadding.
  const std::shared_ptr<RectOffset>& padding() const { return padding_; }
  void SetPadding(std::shared_ptr<RectOffset> p);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a);

  // First step of a run. The later steps work from the child list of this pass, so a child added
  // in between waits for the next run.
  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  // The children it lays out, as of the last horizontal input pass.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  // Queues this group's layout (ignored while a layout runs: that pass covers it).
  void SetDirty();

 protected:
  LayoutGroup();
  void OnEnable() override { SetDirty(); }
  void OnDisable() override;
  // A parent group or a fitter can resize this rect during a run. The request is dropped then, so
  // a run does not queue itself again.
  void OnRectTransformDimensionsChange() override { SetDirty(); }
  void OnTransformParentChanged() override { SetDirty(); }

  float GetAlignmentOnAxis(int axis) const;
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // The totals are private with read-only accessors, so this is how a derived group reports its
  // result for an axis.
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float totalMin(int axis) const { return totalMin_[axis]; }
  float totalPreferred(int axis) const { return totalPreferred_[axis]; }
  float totalFlexible(int axis) const { return totalFlexible_[axis]; }
  // Places the child along the axis from the top-left inset, optionally sizing it.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale = 1);
  void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale = 1);
  // A setter helper: assigns and marks dirty when the value changes.
  template <class V>
  void Set(V& field, V value) {
    // Setting the same value again costs no rebuild. Both arguments deduce V, so field and value
    // must have exactly the same type.
    if (field == value) return;
    field = value;
    SetDirty();
  }

  // Non-owning pointers. Do not rely on them after the hierarchy changes until the horizontal
  // input pass has run again.
  std::vector<RectTransform*> rectChildren_;

 private:
  std::shared_ptr<RectOffset> padding_ = std::make_shared<RectOffset>();
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  // Index 0 is width and 1 is height. The zeros before the first pass already count as an answer,
  // since LayoutHelper skips only negative values.
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { Set(spacing_, s); }
  bool childForceExpandWidth() const { return forceExpand_[0]; }
  void SetChildForceExpandWidth(bool on) { Set(forceExpand_[0], on); }
  bool childForceExpandHeight() const { return forceExpand_[1]; }
  void SetChildForceExpandHeight(bool on) { Set(forceExpand_[1], on); }
  bool childControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool on) { Set(control_[0], on); }
  bool childControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool on) { Set(control_[1], on); }
  bool childScaleWidth() const { return useScale_[0]; }
  void SetChildScaleWidth(bool on) { Set(useScale_[0], on); }
  bool childScaleHeight() const { return useScale_[1]; }
  void SetChildScaleHeight(bool on) { Set(useScale_[1], on); }
  bool reverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool on) { Set(reverse_, on); }

 protected:
  // The children line up along this axis when axis equals int(isVertical); otherwise it is the
  // cross axis. For example, (0, false) runs along a row and (1, false) across it.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
  float spacing_ = 0;
  bool forceExpand_[2] = {true, true};
  bool control_[2] = {true, true};
  bool useScale_[2] = {false, false};
  bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

// Here x is the cross axis and y the line axis, yet the horizontal steps still run first. Widths
// are therefore set before heights are asked for, which content whose height depends on its width
// needs.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  // The numbers carry the side: value % 2 is 1 for right, value / 2 is 1 for lower. LowerRight is
  // 3, giving 1 and 1; LowerLeft is 2, giving 0 and 1. Keep them if the list changes.
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner c) { Set(startCorner_, c); }
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis a) { Set(startAxis_, a); }
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 s);
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 s);
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c) { Set(constraint_, c); }
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n);  // at least 1

  void CalculateLayoutInputHorizontal() override;
  // Runs after SetLayoutHorizontal has gone through the subtree, so the grid's width for this run
  // is already set.
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

// Overrides the sizes its rect reports (negative: no opinion), at priority 1 by default.
class LayoutElement : public UiComponent, public LayoutInput {
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool on) { Set(ignoreLayout_, on); }
  float minWidth() const override { return min_[0]; }
  void SetMinWidth(float v) { Set(min_[0], v); }
  float minHeight() const override { return min_[1]; }
  void SetMinHeight(float v) { Set(min_[1], v); }
  float preferredWidth() const override { return preferred_[0]; }
  void SetPreferredWidth(float v) { Set(preferred_[0], v); }
  float preferredHeight() const override { return preferred_[1]; }
  void SetPreferredHeight(float v) { Set(preferred_[1], v); }
  float flexibleWidth() const override { return flexible_[0]; }
  void SetFlexibleWidth(float v) { Set(flexible_[0], v); }
  float flexibleHeight() const override { return flexible_[1]; }
  void SetFlexibleHeight(float v) { Set(flexible_[1], v); }
  // Priority is settled per property, not per component. Say this element has priority 1, min 50
  // and no preferred size, and another input on the rect has priority 0, min 80 and preferred 40.
  // The minimum is 50, the preferred size 40 is still taken from the other input, and GetSizes
  // then raises it to 50.
  int layoutPriority() const override { return priority_; }
  void SetLayoutPriority(int p) { Set(priority_, p); }

 protected:
  void OnEnable() override { SetDirty(); }
  // A disabled element no longer counts in LayoutHelper's queries, so the layout has to run again
  // without its values.
  void OnDisable() override { SetDirty(); }
  void OnTransformParentChanged() override { SetDirty(); }

 private:
  void SetDirty();
  template <class V>
  void Set(V& field, V value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }
  bool ignoreLayout_ = false;
  // Only negative means no opinion. A minimum of 0 is an answer and overrides a lower-priority
  // minimum of 80.
  float min_[2] = {-1, -1};
  float preferred_[2] = {-1, -1};
  float flexible_[2] = {-1, -1};
  int priority_ = 1;
};

// Sizes its own rect to the minimum or preferred size its content reports.
class SizeFitter : public UiComponent, public LayoutController {
 public:
  enum class Fit { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  Fit horizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(Fit f);
  Fit verticalFit() const { return fit_[1]; }
  void SetVerticalFit(Fit f);

  // The input walk for this axis has finished by now, so the content's sizes are up to date when
  // the fit reads them.
  void SetLayoutHorizontal() override { FitAlongAxis(0); }
  void SetLayoutVertical() override { FitAlongAxis(1); }
  // LayoutHelper runs self controllers before the others on the same node. With false here,
  // component order would decide, and a group listed before the fitter would arrange its children
  // in the old size.
  bool controlsSelf() const override { return true; }
  void SetDirty();

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override { SetDirty(); }

 private:
  void FitAlongAxis(int axis);
  Fit fit_[2] = {Fit::Unconstrained, Fit::Unconstrained};
};

}  // namespace engine
