// AppsFlyerUtil (global table): attribution events and settings.
#include "engine/Behaviour.h"
#include "platform/sdk/AppsFlyerUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

// Registers the functions under the names scripts call.
void Tebrix_AppsFlyerUtilWrap::Register(script::Binder& b) {
  using A = AppsFlyerUtil;
  // All entries are static, so no component is needed. An exception from TrackRichEvent starts in
  // the bound function itself; no wrapper here catches it.
  b.BeginClass<AppsFlyerUtil, engine::Behaviour>("AppsFlyerUtil")
      .Static("TrackRichEvent", &A::TrackRichEvent)
      .Static("SetCurrencyCode", &A::SetCurrencyCode)
      .Static("SetCustomerUserID", &A::SetCustomerUserID)
      .Static("GetAppsFlyerId", &A::GetAppsFlyerId)
      .Static("UpdateServerUninstallToken", &A::UpdateServerUninstallToken);
}

}  // namespace hostcore
