/*
 * Declares the widget classes to the engine's reflection, with the names under which their values
 * are read and written. Field binds a plain member directly, while Property binds a getter and a
 * setter where a value needs converting, checking or a setter call. The codec ahead of the
 * declarations turns the number roller's unit table into JSON and back. It must stay above them,
 * because a template specialization has to be declared before the first use that would instantiate
 * it.
 */
#include "ui/WidgetFields.h"

#include "engine/Material.h"
#include "engine/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CameraRawImage.h"
#include "ui/CustomDropdown.h"
#include "ui/Empty4Raycast.h"
#include "ui/EmojiText.h"
#include "ui/Gradient.h"
#include "ui/GuideLayer.h"
#include "ui/ImageColor.h"
#include "ui/InputEmojiFilter.h"
#include "ui/NonBreakingSpaceTextComponent.h"
#include "ui/NumberRoller.h"
#include "ui/ScreenFitting.h"
#include "ui/SortLayerReset.h"
#include "ui/SupportScreenRotate.h"
#include "ui/TextExtend.h"
#include "ui/TextGradient.h"
#include "ui/ToggleChange.h"
#include "ui/UIDepth.h"

namespace engine {

// The roller's unit table: [[unitName, unitBase, howmanyUse], ...].
template <>
struct FieldCodec<hostui::NumberRoller::UnitList> {
  // Entries are gathered in a local list and moved into v only once all have passed, so a rejected
  // table leaves v as it was.
  static bool From(const Json& j, hostui::NumberRoller::UnitList& v, const AssetResolver&) {
    if (!j.IsArray()) return false;
    hostui::NumberRoller::UnitList out;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const Json& e = j[i];
      // One bad entry rejects the whole table: ["K", 1000] fails because it has two elements
      // instead of three.
      if (!e.IsArray() || e.size() != 3 || !e[0].IsString() || !e[1].IsNumber() || !e[2].IsNumber()) return false;
      const double howmany = e[2].AsNumber();
      // The bounds keep the value within a 32-bit int, so the cast below is defined; it drops the
      // fraction, 2.9 becoming 2. The test is written in the negative so that NaN, which fails
      // both comparisons, is rejected as well.
      if (!(howmany >= -1e9 && howmany <= 1e9)) return false;
      out.push_back(std::make_shared<hostui::NumberRoller_UnitConfig>(e[0].AsString(), float(e[1].AsNumber()),
                                                                       static_cast<int>(howmany)));
    }
    v = std::move(out);
    return true;
  }
  static Json To(const hostui::NumberRoller::UnitList& v) {
    Json out = Json::Array();
    for (const auto& u : v) {
      // Null entries are left out, so the table written can be shorter than the list.
      if (!u) continue;
      Json e = Json::Array();
      e.Push(Json(u->unitName));
      // The base is held as a float, so 0.1 read from a table is written back as about
      // 0.100000001.
      e.Push(Json(double(u->unitBase)));
      e.Push(Json::Integer(u->howmanyUse));
      out.Push(std::move(e));
    }
    return out;
  }
};

}  // namespace engine

namespace hostui {

void DeclareWidgetFields() {
  // Start applies both values once; a write after that shows only when Apply is called again.
  engine::Reflection::Declare<UIDepth>("UIDepth").Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI);
  engine::Reflection::Declare<NumberRoller>("NumberRoller")
      .Field("_bindText", &NumberRoller::_bindText)
      .Field("_useSplit", &NumberRoller::_useSplit)
      .Field("_useUnit", &NumberRoller::_useUnit)
      .Field("_useUnitConfig", &NumberRoller::_useUnitConfig);
  // Only the settings are declared. The alignment, the middle and the vertex buffer are working
  // state of Apply.
  engine::Reflection::Declare<TextExtend>("TextExtend")
      .Field("_useColSpacing", &TextExtend::_useColSpacing)
      .Field("_colSpacing", &TextExtend::_colSpacing)
      .Field("_useWarp", &TextExtend::_useWarp)
      .Field("_warp", &TextExtend::_warp)
      .Field("_warpLength", &TextExtend::_warpLength);
  engine::Reflection::Declare<TextGradient>("TextGradient")
      .Field("gradientColor", &TextGradient::gradientColor)
      .Field("isVertical", &TextGradient::isVertical)
      .Field("isMultiplyTextColor", &TextGradient::isMultiplyTextColor);
  // topColor is converted to engine::Color when read, and bottomColor is returned as it is. Writes
  // go through the setters, not straight to the members.
  engine::Reflection::Declare<Gradient>("Gradient")
      .Property(
          "topColor", [](const Gradient& g) { return engine::Color(g.topColor); },
          [](Gradient& g, engine::Color c) { g.SetTopColor(c); })
      .Property(
          "bottomColor", [](const Gradient& g) { return g.bottomColor; },
          [](Gradient& g, engine::Color c) { g.SetBottomColor(c); });
  // A declaration without fields registers the class under its name with no values to set.
  engine::Reflection::Declare<GuideLayer>("GuideLayer");
  engine::Reflection::Declare<IgnoreRaycast>("IgnoreRaycast");
  // Both values are bound to member functions, so a write runs the setter.
  engine::Reflection::Declare<Empty4Raycast>("Empty4Raycast")
      .Property("color", &Empty4Raycast::color, &Empty4Raycast::SetColor)
      .Property("raycastTarget", &Empty4Raycast::raycastTarget, &Empty4Raycast::SetRaycastTarget);
  engine::Reflection::Declare<ImageColor>("ImageColor");
  engine::Reflection::Declare<NonBreakingSpaceTextComponent>("NonBreakingSpaceTextComponent");
  engine::Reflection::Declare<ScreenScaleFactor>("ScreenScaleFactor")
      .Field("DesignResolution_Width", &ScreenScaleFactor::DesignResolution_Width)
      .Field("DesignResolution_Height", &ScreenScaleFactor::DesignResolution_Height)
      .Field("BgResolution_Width", &ScreenScaleFactor::BgResolution_Width)
      .Field("BgResolution_Height", &ScreenScaleFactor::BgResolution_Height);
  engine::Reflection::Declare<ScaleNode2Canva>("ScaleNode2Canva")
      .Field("DesignResolution_Width", &ScaleNode2Canva::DesignResolution_Width)
      .Field("DesignResolution_Height", &ScaleNode2Canva::DesignResolution_Height);
  engine::Reflection::Declare<CanvasScalerManager>("CanvasScalerManager")
      .Field("width", &CanvasScalerManager::width)
      .Field("height", &CanvasScalerManager::height);
  engine::Reflection::Declare<CameraRawImage>("CameraRawImage")
      .Field("camera", &CameraRawImage::camera)
      .Field("rawImage", &CameraRawImage::rawImage);
  {
    using S = SupportScreenRotate;
    const auto orientation = [](const S& s) { return static_cast<int>(s.Orientation); };
    // The enum travels as an int. A number outside 0 to 4 is ignored, so writing 7 keeps the
    // earlier orientation. The upper bound is the value of the last enumerator and has to grow if
    // one is added.
    const auto setOrientation = [](S& s, int v) {
      if (v >= 0 && v <= 4) s.Orientation = static_cast<SupportScreenRotate_Orientations>(v);
    };
    engine::Reflection::Declare<S>("SupportScreenRotate")
        .Property("Orientation", orientation, setOrientation)
        .Field("Portrait", &S::Portrait)
        .Field("PortraitUpsideDown", &S::PortraitUpsideDown)
        .Field("LandscapeRight", &S::LandscapeRight)
        .Field("LandscapeLeft", &S::LandscapeLeft);
  }
  // The getters return by value, so a reader gets a copy of the reference, and changing that copy
  // does not alter the dropdown.
  engine::Reflection::Declare<CustomDropdown>("CustomDropdown")
      .Property(
          "templateNode", [](const CustomDropdown& d) { return d.templateNode; },
          [](CustomDropdown& d, const engine::NodeRef& v) { d.templateNode = v; })
      .Property(
          "captionText", [](const CustomDropdown& d) { return d.captionText; },
          [](CustomDropdown& d, const engine::ComponentRef<engine::Text>& v) { d.captionText = v; })
      .Property(
          "captionImage", [](const CustomDropdown& d) { return d.captionImage; },
          [](CustomDropdown& d, const engine::ComponentRef<engine::Image>& v) { d.captionImage = v; });
  // The off colours are not declared, because Start reads them from the label and its shadow.
  engine::Reflection::Declare<ToggleChange>("ToggleChange")
      .Field("_text", &ToggleChange::_text)
      .Field("_dstTxtColor", &ToggleChange::_dstTxtColor)
      .Field("_dstShadowColor", &ToggleChange::_dstShadowColor);
  {
    const auto replace = [](const InputEmojiFilter& f) { return static_cast<int>(f.replaceChar); };
    // replaceChar is a single UTF-16 unit. The cast would cut a larger number, 0x10041 turning
    // into 0x0041, so values outside the range are ignored and the earlier character stays.
    const auto setReplace = [](InputEmojiFilter& f, int v) {
      if (v >= 0 && v <= 0xFFFF) f.replaceChar = static_cast<char16_t>(v);
    };
    engine::Reflection::Declare<InputEmojiFilter>("InputEmojiFilter")
        .Field("input", &InputEmojiFilter::input)
        .Field("tex", &InputEmojiFilter::tex)
        .Field("tex1", &InputEmojiFilter::tex1)
        .Property("replaceChar", replace, setReplace)
        .Field("lastStr", &InputEmojiFilter::lastStr);
    engine::Reflection::Declare<EmojiFilter>("EmojiFilter").Field("input", &EmojiFilter::input);
  }
  {
    const auto asset = [](const EmojiText& t) { return t.Emoji(); };
    // The property deals in raw pointers, so the asset passes through SharedFrom before SetEmoji
    // gets it.
    const auto setAsset = [](EmojiText& t, engine::TextAsset* a) { t.SetEmoji(engine::Asset::SharedFrom(a)); };
    // Inherit ties this entry to the one named Text, and only what EmojiText adds is listed here.
    engine::Reflection::Declare<EmojiText>("EmojiText")
        .Inherit("Text")
        .Property("Emoji", asset, setAsset)
        .Field("m_EmojiOffsetX", &EmojiText::m_EmojiOffsetX)
        .Field("m_EmojiOffsetY", &EmojiText::m_EmojiOffsetY);
  }
  // _lastOrder is not declared: writing InitOrder alone makes the two differ, which is what Update
  // looks for before it applies the order.
  engine::Reflection::Declare<SortLayerReset>("SortLayerReset").Field("InitOrder", &SortLayerReset::InitOrder);
}

}  // namespace hostui
