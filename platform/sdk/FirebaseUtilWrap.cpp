// FirebaseUtil (global table): analytics, dynamic links, the push token and topics;
// IsInitialized is read-only.
#include "engine/Behaviour.h"
#include "platform/sdk/FirebaseUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

// Scripts look these entries up by the strings below, so a C++ method can be renamed without
// touching scripts as long as its string stays.
void Tebrix_FirebaseUtilWrap::Register(script::Binder& b) {
  using F = FirebaseUtil;
  // ReqToken returns nothing and GetToken hands back an optional, so a script asks first and reads
  // the token separately.
  b.BeginClass<FirebaseUtil, engine::Behaviour>("FirebaseUtil")
      .Static("LogEvent", &F::LogEvent)
      .Static("LogPurchase", &F::LogPurchase)
      .Static("SetDynamicLink", &F::SetDynamicLink)
      .Static("GetDynamicLink", &F::GetDynamicLink)
      .Static("CreateShortDynamicLink", &F::CreateShortDynamicLink)
      .Static("ReqToken", &F::ReqToken)
      .Static("SubscribeTopic", &F::SubscribeTopic)
      .Static("UnsubscribeTopic", &F::UnsubscribeTopic)
      .Static("GetToken", &F::GetToken)
      .StaticGetter("IsInitialized", &F::IsInitialized);
}

}  // namespace hostcore
