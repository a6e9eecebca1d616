// SortLayerReset: ResetSortLayer(order) now, or `InitOrder`, applied on the next frame.

#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/SortLayerReset.h"

namespace hostcore {

void Tebrix_SortLayerResetWrap::Register(script::Binder& b) {
  using hostui::SortLayerReset;
  b.BeginClass<SortLayerReset, engine::Behaviour>("SortLayerReset")
      .Method("ResetSortLayer", &SortLayerReset::ResetSortLayer)
      .Field("InitOrder", &SortLayerReset::InitOrder);
}

}  // namespace hostcore
