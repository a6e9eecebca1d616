// Engine.UI layout: LayoutGroup and its horizontal, vertical and grid kinds, LayoutElement,
// SizeFitter (with its Fit), LayoutHelper; and Engine.TextAnchor, their child alignment.

#include <memory>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutHelper.h"
#include "engine/ui/RectTransform.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::GridLayoutGroup;
using engine::HorizontalOrVerticalLayoutGroup;
using engine::LayoutElement;
using engine::LayoutGroup;
using engine::LayoutHelper;
using engine::RectTransform;
using engine::SizeFitter;

// Binds the layout system: the groups that arrange children, the element and fitter components
// that affect sizes, and the static LayoutHelper queries. The groups share LayoutGroup's padding,
// alignment and size getters, and the horizontal and vertical kinds get the rest from one
// template. The helper's wrappers turn the script's pointer into the reference that the engine
// functions take. Enums are registered either on the binder or inside the grid class that uses
// them.
std::shared_ptr<engine::RectOffset> Padding(LayoutGroup* g) { return g->padding(); }
// Takes the offset as a shared_ptr, the same type that Padding returns, so a script can read one
// group's padding and assign it to another.
void SetPadding(LayoutGroup* g, std::shared_ptr<engine::RectOffset> p) { g->SetPadding(std::move(p)); }
// This and the five functions after it read a group's own sizes and are bound without setters.
// LayoutElement binds the same six names with setters, so a script can assign minWidth on an
// element but not on a group.
float MinW(LayoutGroup* g) { return g->minWidth(); }
float PrefW(LayoutGroup* g) { return g->preferredWidth(); }
float FlexW(LayoutGroup* g) { return g->flexibleWidth(); }
float MinH(LayoutGroup* g) { return g->minHeight(); }
float PrefH(LayoutGroup* g) { return g->preferredHeight(); }
float FlexH(LayoutGroup* g) { return g->flexibleHeight(); }
// The helper takes a reference, so rt is dereferenced here and must not be null. The same holds
// for each of the wrappers down to FlexibleHeight.
void MarkForRebuild(RectTransform* rt) { LayoutHelper::MarkLayoutForRebuild(*rt); }
// Bound beside MarkForRebuild as a separate entry; the two reach different engine functions and
// can't stand in for each other.
void RebuildNow(RectTransform* rt) { LayoutHelper::ForceRebuildLayoutImmediate(*rt); }
// The axis is handed on as the script gave it; its meaning and range are up to LayoutHelper. The
// named width and height functions below need no axis argument.
float MinSize(RectTransform* rt, int axis) { return LayoutHelper::GetMinSize(*rt, axis); }
float PreferredSize(RectTransform* rt, int axis) { return LayoutHelper::GetPreferredSize(*rt, axis); }
float FlexibleSize(RectTransform* rt, int axis) { return LayoutHelper::GetFlexibleSize(*rt, axis); }
float PreferredWidth(RectTransform* rt) { return LayoutHelper::GetPreferredWidth(*rt); }
float PreferredHeight(RectTransform* rt) { return LayoutHelper::GetPreferredHeight(*rt); }
// Not to be confused with MinW above: that one asks a LayoutGroup for its own figure, this one
// asks LayoutHelper about a RectTransform.
float MinWidth(RectTransform* rt) { return LayoutHelper::GetMinWidth(*rt); }
float MinHeight(RectTransform* rt) { return LayoutHelper::GetMinHeight(*rt); }
float FlexibleWidth(RectTransform* rt) { return LayoutHelper::GetFlexibleWidth(*rt); }
float FlexibleHeight(RectTransform* rt) { return LayoutHelper::GetFlexibleHeight(*rt); }

// The horizontal and vertical groups share their settings; each class carries them itself,
// so no class of the shared base appears in the module.
template <class G>
void HorizontalOrVertical(Binder& b, const char* name) {
  using H = HorizontalOrVerticalLayoutGroup;
  // The member pointers come from H but are bound on G, so G has to derive from H. The script
  // class is given LayoutGroup as its base, which skips H. A setting added to this chain reaches
  // both the horizontal and the vertical group, and one left out is missing from both.
  b.BeginClass<G, LayoutGroup>(name)
      .Property("spacing", &H::spacing, &H::SetSpacing)
      .Property("childForceExpandWidth", &H::childForceExpandWidth, &H::SetChildForceExpandWidth)
      .Property("childForceExpandHeight", &H::childForceExpandHeight, &H::SetChildForceExpandHeight)
      .Property("childControlWidth", &H::childControlWidth, &H::SetChildControlWidth)
      .Property("childControlHeight", &H::childControlHeight, &H::SetChildControlHeight)
      .Property("childScaleWidth", &H::childScaleWidth, &H::SetChildScaleWidth)
      .Property("childScaleHeight", &H::childScaleHeight, &H::SetChildScaleHeight)
      .Property("reverseArrangement", &H::reverseArrangement, &H::SetReverseArrangement);
}

}  // namespace

void RegisterEngineTextAnchor(Binder& b) {
  using engine::TextAnchor;
  // Opened on the binder and not inside a class, unlike the grid's enums. The nine values are
  // three rows, Upper, Middle and Lower, each with Left, Center and Right; the names have to match
  // those that scripts use.
  b.BeginEnum<TextAnchor>("TextAnchor")
      .Value("UpperLeft", TextAnchor::UpperLeft)
      .Value("UpperCenter", TextAnchor::UpperCenter)
      .Value("UpperRight", TextAnchor::UpperRight)
      .Value("MiddleLeft", TextAnchor::MiddleLeft)
      .Value("MiddleCenter", TextAnchor::MiddleCenter)
      .Value("MiddleRight", TextAnchor::MiddleRight)
      .Value("LowerLeft", TextAnchor::LowerLeft)
      .Value("LowerCenter", TextAnchor::LowerCenter)
      .Value("LowerRight", TextAnchor::LowerRight)
      .End();
}

void RegisterEngineUiLayoutGroup(Binder& b) {
  // The size entries are getters, so layout results can be read but not overwritten. SetDirty is
  // bound too, for a script that wants to mark the group itself.
  b.BeginClass<LayoutGroup, engine::UiComponent>("LayoutGroup")
      .Property("padding", &Padding, &SetPadding)
      .Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment)
      .Getter("minWidth", &MinW)
      .Getter("preferredWidth", &PrefW)
      .Getter("flexibleWidth", &FlexW)
      .Getter("minHeight", &MinH)
      .Getter("preferredHeight", &PrefH)
      .Getter("flexibleHeight", &FlexH)
      .Method("SetDirty", &LayoutGroup::SetDirty);
}

void RegisterEngineUiHorizontalLayoutGroup(Binder& b) {
  // The type and the name are passed separately and nothing ties them together, so both must name
  // the same class; a mismatch would compile and register the group under the wrong name.
  HorizontalOrVertical<engine::HorizontalLayoutGroup>(b, "HorizontalLayoutGroup");
}

void RegisterEngineUiVerticalLayoutGroup(Binder& b) {
  HorizontalOrVertical<engine::VerticalLayoutGroup>(b, "VerticalLayoutGroup");
}

void RegisterEngineUiGridLayoutGroup(Binder& b) {
  // The grid takes LayoutGroup directly and doesn't go through the shared template, so settings
  // such as childControlWidth are not bound on it.
  auto cls = b.BeginClass<GridLayoutGroup, LayoutGroup>("GridLayoutGroup");
  // Shares four names with TextAnchor but is a separate type: a Corner has no Center or Middle
  // values, and one can't replace the other in C++.
  cls.BeginEnum<GridLayoutGroup::Corner>("Corner")
      .Value("UpperLeft", GridLayoutGroup::Corner::UpperLeft)
      .Value("UpperRight", GridLayoutGroup::Corner::UpperRight)
      .Value("LowerLeft", GridLayoutGroup::Corner::LowerLeft)
      .Value("LowerRight", GridLayoutGroup::Corner::LowerRight)
      .End();
  // These two values are for startAxis; they are an enum, unlike the plain int axis that the
  // LayoutHelper wrappers take.
  cls.BeginEnum<GridLayoutGroup::Axis>("Axis")
      .Value("Horizontal", GridLayoutGroup::Axis::Horizontal)
      .Value("Vertical", GridLayoutGroup::Axis::Vertical)
      .End();
  // Each enum is closed with End before the next one is opened from cls, so the values land in the
  // right enum.
  cls.BeginEnum<GridLayoutGroup::Constraint>("Constraint")
      .Value("Flexible", GridLayoutGroup::Constraint::Flexible)
      .Value("FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount)
      .Value("FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount)
      .End();
  // spacing is bound again here because the grid has its own member of that name; the one in the
  // template belongs to the horizontal and vertical groups. constraint and constraintCount are
  // separate properties, so a script that changes both makes two setter calls.
  cls.Property("startCorner", &GridLayoutGroup::startCorner, &GridLayoutGroup::SetStartCorner)
      .Property("startAxis", &GridLayoutGroup::startAxis, &GridLayoutGroup::SetStartAxis)
      .Property("cellSize", &GridLayoutGroup::cellSize, &GridLayoutGroup::SetCellSize)
      .Property("spacing", &GridLayoutGroup::spacing, &GridLayoutGroup::SetSpacing)
      .Property("constraint", &GridLayoutGroup::constraint, &GridLayoutGroup::SetConstraint)
      .Property("constraintCount", &GridLayoutGroup::constraintCount, &GridLayoutGroup::SetConstraintCount);
}

void RegisterEngineUiLayoutElement(Binder& b) {
  using E = LayoutElement;
  // All eight entries go through setters, so the element's code runs on each assignment. The six
  // sizes are independent properties, and setting a minimum here doesn't touch the preferred value
  // through this binding.
  b.BeginClass<E, engine::UiComponent>("LayoutElement")
      .Property("ignoreLayout", &E::ignoreLayout, &E::SetIgnoreLayout)
      .Property("minWidth", &E::minWidth, &E::SetMinWidth)
      .Property("minHeight", &E::minHeight, &E::SetMinHeight)
      .Property("preferredWidth", &E::preferredWidth, &E::SetPreferredWidth)
      .Property("preferredHeight", &E::preferredHeight, &E::SetPreferredHeight)
      .Property("flexibleWidth", &E::flexibleWidth, &E::SetFlexibleWidth)
      .Property("flexibleHeight", &E::flexibleHeight, &E::SetFlexibleHeight)
      .Property("layoutPriority", &E::layoutPriority, &E::SetLayoutPriority);
}

void RegisterEngineUiSizeFitter(Binder& b) {
  // Each axis has its own fit property and its own layout method, so a script can set or run one
  // axis without the other.
  b.BeginClass<SizeFitter, engine::UiComponent>("SizeFitter")
      .Property("horizontalFit", &SizeFitter::horizontalFit, &SizeFitter::SetHorizontalFit)
      .Property("verticalFit", &SizeFitter::verticalFit, &SizeFitter::SetVerticalFit)
      .Method("SetLayoutHorizontal", &SizeFitter::SetLayoutHorizontal)
      .Method("SetLayoutVertical", &SizeFitter::SetLayoutVertical);
}

void RegisterEngineUiSizeFitterFit(Binder& b) {
  // Registered by a function of its own and opened on the binder, whereas the grid's enums are
  // opened on their class builder. RegisterEngineUiSizeFitter doesn't declare it, so a caller that
  // wants both has to run both functions.
  b.BeginEnum<SizeFitter::Fit>("Fit")
      .Value("Unconstrained", SizeFitter::Fit::Unconstrained)
      .Value("MinSize", SizeFitter::Fit::MinSize)
      .Value("PreferredSize", SizeFitter::Fit::PreferredSize)
      .End();
}

void RegisterEngineUiLayoutHelper(Binder& b) {
  // Every entry is static and the class has no base, so scripts call these on LayoutHelper itself
  // and pass the RectTransform as the first argument. The general forms take an axis as well, and
  // the width and height forms take the rect alone.
  b.BeginClass<LayoutHelper>("LayoutHelper")
      .Static("MarkLayoutForRebuild", &MarkForRebuild)
      .Static("ForceRebuildLayoutImmediate", &RebuildNow)
      .Static("GetMinSize", &MinSize)
      .Static("GetPreferredSize", &PreferredSize)
      .Static("GetFlexibleSize", &FlexibleSize)
      .Static("GetMinWidth", &MinWidth)
      .Static("GetMinHeight", &MinHeight)
      .Static("GetPreferredWidth", &PreferredWidth)
      .Static("GetPreferredHeight", &PreferredHeight)
      .Static("GetFlexibleWidth", &FlexibleWidth)
      .Static("GetFlexibleHeight", &FlexibleHeight);
}

}  // namespace script
