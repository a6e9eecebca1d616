#include "ui/WidgetFields.h"

#include "engine/Reflection.h"
#include "ui/SortLayerReset.h"
#include "ui/UIDepth.h"

namespace hostui {

void DeclareWidgetFields() {
  engine::Reflection::Declare<UIDepth>("UIDepth").Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI);
  engine::Reflection::Declare<SortLayerReset>("SortLayerReset").Field("InitOrder", &SortLayerReset::InitOrder);
}

}  // namespace hostui
