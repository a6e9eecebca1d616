// OppoUtil (global table): the channel SDK's calls and answers.
#include "engine/Behaviour.h"
#include "platform/sdk/OppoUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_OppoUtilWrap::Register(script::Binder& b) {
  using O = OppoUtil;
  b.BeginClass<OppoUtil, engine::Behaviour>("OppoUtil")
      .Static("Init", &O::Init)
      .Static("Login", &O::Login)
      .Static("OnLoginCallback", &O::OnLoginCallback)
      .Static("Pay", &O::Pay)
      .Static("OnPayCallback", &O::OnPayCallback);
}

}  // namespace hostcore
