// PayManagement (global table): the store and iOS purchase outcomes.
#include "engine/Behaviour.h"
#include "platform/sdk/PayManagement.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_PayManagementWrap::Register(script::Binder& b) {
  using P = PayManagement;
  // The answer entries are bound too, so a script can feed an outcome in along the same path as a
  // real one. Clear is not bound and stays a host-side call.
  b.BeginClass<PayManagement, engine::Behaviour>("PayManagement")
      .Static("SetPayCallback", &P::SetPayCallback)
      .Static("OnPayResponse", &P::OnPayResponse)
      .Static("OnConsumeResponse", &P::OnConsumeResponse)
      .Static("SetIosPayCallback", &P::SetIosPayCallback)
      .Static("OnIosPayResponse", &P::OnIosPayResponse);
}

}  // namespace hostcore
