// What templates may set on rects, canvases, groups, scalers, graphics, effects, masks,
// texts, layouts and cameras. Enums travel as their numbers (clamped to the enum's range), a
// padding as [left, right, top, bottom].

#include <algorithm>
#include <memory>

#include "engine/Material.h"
#include "engine/Reflection.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// An enum property over a getter and setter, its number clamped to [0, last].
template <class T, class E, int last>
struct EnumField {
  // One object carries both call operators, told apart by their arguments, which is why it is
  // passed to Property twice, as getter and as setter.
  E (T::*get)() const;
  void (T::*set)(E);
  int operator()(const T& t) const { return static_cast<int>((t.*get)()); }
  // The clamp comes before the cast, so no number outside the range reaches the setter: with last
  // 2, 7 becomes 2 and -1 becomes 0.
  void operator()(T& t, int v) const { (t.*set)(static_cast<E>(std::clamp(v, 0, last))); }
};
// Only `last` is written out; T and E are deduced from the two member pointers, so the getter must
// return the very type the setter takes. `last` has to be raised by hand when the enum grows at
// its end, or the new value is clamped to the one below it.
template <int last, class T, class E>
EnumField<T, E, last> Enum(E (T::*get)() const, void (T::*set)(E)) {
  return {get, set};
}

// Shared by Image, RawImage and Text, so that the three expose these under the same names. It
// works on the caller's builder, which then goes on to add its own properties.
template <class T>
void GraphicFields(Reflection::Builder<T>& b) {
  b.Property("color", &Graphic::color, &Graphic::SetColor)
      .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
      .Property("material", &Graphic::sharedMaterial, &Graphic::SetMaterial);
}

// Adds childAlignment as well as the padding. The horizontal and vertical groups get both through
// LineFields, the grid by a direct call.
template <class T>
void PaddingField(Reflection::Builder<T>& b) {
  // Lambdas convert between the RectOffset and a Vector4. Each set builds a new RectOffset instead
  // of writing into the present one, so whoever else holds the old object sees no change.
  // Fractions are cut toward zero: 4.9 becomes 4 and -1.5 becomes -1.
  b.Property(
      "padding",
      [](const T& g) {
        const RectOffset& p = *g.padding();
        return Vector4{float(p.left), float(p.right), float(p.top), float(p.bottom)};
      },
      [](T& g, Vector4 v) { g.SetPadding(std::make_shared<RectOffset>(int(v.x), int(v.y), int(v.z), int(v.w))); });
  // The members are named through LayoutGroup, so the same line serves whichever group the builder
  // describes.
  auto align = Enum<8>(&LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
  b.Property("childAlignment", align, align);
}

// Used for the horizontal and vertical groups, whose members are looked up in T itself. The grid
// declares its own spacing and shares only PaddingField.
template <class T>
void LineFields(Reflection::Builder<T>& b) {
  PaddingField(b);
  b.Property("spacing", &T::spacing, &T::SetSpacing)
      .Property("childForceExpandWidth", &T::childForceExpandWidth, &T::SetChildForceExpandWidth)
      .Property("childForceExpandHeight", &T::childForceExpandHeight, &T::SetChildForceExpandHeight)
      .Property("childControlWidth", &T::childControlWidth, &T::SetChildControlWidth)
      .Property("childControlHeight", &T::childControlHeight, &T::SetChildControlHeight)
      .Property("childScaleWidth", &T::childScaleWidth, &T::SetChildScaleWidth)
      .Property("childScaleHeight", &T::childScaleHeight, &T::SetChildScaleHeight)
      .Property("reverseArrangement", &T::reverseArrangement, &T::SetReverseArrangement);
}

// Naming the members through Shadow lets Shadow and Outline offer the same three properties from
// one list.
template <class T>
void ShadowFields(Reflection::Builder<T>& b) {
  b.Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor)
      .Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance)
      .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
}

}  // namespace

// Binds property names to getters and setters, type by type. The strings are the names templates
// use, so a C++ method can be renamed freely, while changing a string breaks the templates that
// hold it. Apart from the enums and the padding, values reach the setters as they are, and any
// limit is left to those.
void DeclareUiCoreFields() {
  Reflection::Declare<RectTransform>("RectTransform")
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
  {
    // The braces limit b and the enum helpers to one type, so the next block can use the same
    // names.
    auto b = Reflection::Declare<Canvas>("Canvas");
    auto mode = Enum<2>(&Canvas::renderMode, &Canvas::SetRenderMode);
    // The lambda on sortingLayerName fixes the property's parameter as a const std::string&,
    // whatever type the method itself takes.
    b.Property("renderMode", mode, mode)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
        .Property("sortingLayerName", &Canvas::sortingLayerName,
                  [](Canvas& c, const std::string& name) { c.SetSortingLayerName(name); })
        .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit);
  }
  {
    auto b = Reflection::Declare<CanvasScaler>("CanvasScaler");
    // Both enums run from 0 to 2, yet each needs its own helper, since a helper is bound to one
    // getter and one setter.
    auto mode = Enum<2>(&CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode);
    auto match = Enum<2>(&CanvasScaler::screenMatchMode, &CanvasScaler::SetScreenMatchMode);
    b.Property("uiScaleMode", mode, mode)
        .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor)
        .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution)
        .Property("screenMatchMode", match, match)
        .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight)
        .Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
                  &CanvasScaler::SetReferencePixelsPerUnit);
  }
  Reflection::Declare<CanvasGroup>("CanvasGroup")
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
      .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
      .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
  {
    auto b = Reflection::Declare<Image>("Image");
    GraphicFields(b);
    b.Property("sprite", &Image::sharedSprite, &Image::SetSprite)
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
  }
  {
    auto b = Reflection::Declare<RawImage>("RawImage");
    GraphicFields(b);
    // If sharedTexture holds something other than a Texture2D, the cast gives null, so a null read
    // here does not prove that the image has no texture. Writing takes a Texture2D only.
    b.Property(
         "texture", [](const RawImage& r) { return std::dynamic_pointer_cast<Texture2D>(r.sharedTexture()); },
         [](RawImage& r, std::shared_ptr<Texture2D> t) { r.SetTexture(std::move(t)); })
        .Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
  }
  {
    auto b = Reflection::Declare<Text>("Text");
    GraphicFields(b);
    auto style = Enum<3>(&Text::fontStyle, &Text::SetFontStyle);
    // The range 0 to 8 is the one TextGenerator clamps anchors to; 4 is the centre, column 1 of
    // row 1.
    auto align = Enum<8>(&Text::alignment, &Text::SetAlignment);
    // Both overflow modes have two values, with 1 meaning overflow on either axis, so a larger
    // number also ends as overflow.
    auto across = Enum<1>(&Text::horizontalOverflow, &Text::SetHorizontalOverflow);
    auto down = Enum<1>(&Text::verticalOverflow, &Text::SetVerticalOverflow);
    b.Property("text", &Text::text, [](Text& t, const std::string& s) { t.SetText(s); })
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("fontStyle", style, style)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Property("alignment", align, align)
        .Property("horizontalOverflow", across, across)
        .Property("verticalOverflow", down, down);
  }
  {
    auto b = Reflection::Declare<Shadow>("Shadow");
    ShadowFields(b);
  }
  {
    auto b = Reflection::Declare<Outline>("Outline");
    ShadowFields(b);
  }
  Reflection::Declare<Mask>("Mask").Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::SetShowMaskGraphic);
  {
    auto b = Reflection::Declare<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    LineFields(b);
  }
  {
    auto b = Reflection::Declare<VerticalLayoutGroup>("VerticalLayoutGroup");
    LineFields(b);
  }
  {
    auto b = Reflection::Declare<GridLayoutGroup>("GridLayoutGroup");
    PaddingField(b);
    // The ranges differ: a 3 is kept as a corner, but becomes 1 as an axis and 2 as a constraint.
    auto corner = Enum<3>(&GridLayoutGroup::startCorner, &GridLayoutGroup::SetStartCorner);
    auto axis = Enum<1>(&GridLayoutGroup::startAxis, &GridLayoutGroup::SetStartAxis);
    auto constraint = Enum<2>(&GridLayoutGroup::constraint, &GridLayoutGroup::SetConstraint);
    b.Property("startCorner", corner, corner)
        .Property("startAxis", axis, axis)
        .Property("cellSize", &GridLayoutGroup::cellSize, &GridLayoutGroup::SetCellSize)
        .Property("spacing", &GridLayoutGroup::spacing, &GridLayoutGroup::SetSpacing)
        .Property("constraint", constraint, constraint)
        .Property("constraintCount", &GridLayoutGroup::constraintCount, &GridLayoutGroup::SetConstraintCount);
  }
  Reflection::Declare<LayoutElement>("LayoutElement")
      .Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout)
      .Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth)
      .Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight)
      .Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth)
      .Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight)
      .Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth)
      .Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight)
      .Property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority);
  {
    auto b = Reflection::Declare<SizeFitter>("SizeFitter");
    // Each axis has its own helper, so width and height can be fitted in different ways.
    auto h = Enum<2>(&SizeFitter::horizontalFit, &SizeFitter::SetHorizontalFit);
    auto v = Enum<2>(&SizeFitter::verticalFit, &SizeFitter::SetVerticalFit);
    b.Property("horizontalFit", h, h).Property("verticalFit", v, v);
  }
  // The projection is a plain flag, not an enum, so no helper is needed; orthographicSize and
  // fieldOfView are both offered whichever way the flag stands.
  Reflection::Declare<Camera>("Camera")
      .Property("orthographic", &Camera::orthographic, &Camera::SetOrthographic)
      .Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize)
      .Property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView)
      .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane)
      .Property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane)
      .Property("depth", &Camera::depth, &Camera::SetDepth)
      .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)
      .Property("rect", &Camera::rect, &Camera::SetRect);
}

}  // namespace engine
