#include "ui/WidgetFields.h"

#include "engine/Reflection.h"
#include "engine/ui/Text.h"
#include "ui/Empty4Raycast.h"
#include "ui/Gradient.h"
#include "ui/GuideLayer.h"
#include "ui/ImageColor.h"
#include "ui/NonBreakingSpaceTextComponent.h"
#include "ui/NumberRoller.h"
#include "ui/SortLayerReset.h"
#include "ui/TextExtend.h"
#include "ui/TextGradient.h"
#include "ui/UIDepth.h"

namespace engine {

// The roller's unit table: [[unitName, unitBase, howmanyUse], ...].
template <>
struct FieldCodec<hostui::NumberRoller::UnitList> {
  static bool From(const Json& j, hostui::NumberRoller::UnitList& v, const AssetResolver&) {
    if (!j.IsArray()) return false;
    hostui::NumberRoller::UnitList out;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const Json& e = j[i];
      if (!e.IsArray() || e.size() != 3 || !e[0].IsString() || !e[1].IsNumber() || !e[2].IsNumber()) return false;
      const double howmany = e[2].AsNumber();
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
      if (!u) continue;
      Json e = Json::Array();
      e.Push(Json(u->unitName));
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
  engine::Reflection::Declare<UIDepth>("UIDepth").Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI);
  engine::Reflection::Declare<NumberRoller>("NumberRoller")
      .Field("_bindText", &NumberRoller::_bindText)
      .Field("_useSplit", &NumberRoller::_useSplit)
      .Field("_useUnit", &NumberRoller::_useUnit)
      .Field("_useUnitConfig", &NumberRoller::_useUnitConfig);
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
  engine::Reflection::Declare<Gradient>("Gradient")
      .Property(
          "topColor", [](const Gradient& g) { return engine::Color(g.topColor); },
          [](Gradient& g, engine::Color c) { g.SetTopColor(c); })
      .Property(
          "bottomColor", [](const Gradient& g) { return g.bottomColor; },
          [](Gradient& g, engine::Color c) { g.SetBottomColor(c); });
  engine::Reflection::Declare<GuideLayer>("GuideLayer");
  engine::Reflection::Declare<IgnoreRaycast>("IgnoreRaycast");
  engine::Reflection::Declare<Empty4Raycast>("Empty4Raycast")
      .Property("color", &Empty4Raycast::color, &Empty4Raycast::SetColor)
      .Property("raycastTarget", &Empty4Raycast::raycastTarget, &Empty4Raycast::SetRaycastTarget);
  engine::Reflection::Declare<ImageColor>("ImageColor");
  engine::Reflection::Declare<NonBreakingSpaceTextComponent>("NonBreakingSpaceTextComponent");
  engine::Reflection::Declare<SortLayerReset>("SortLayerReset").Field("InitOrder", &SortLayerReset::InitOrder);
}

}  // namespace hostui
