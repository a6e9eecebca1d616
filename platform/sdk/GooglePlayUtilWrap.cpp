// GooglePlayUtil (global table): the store's requests and the sign-in answer.
#include "engine/Behaviour.h"
#include "platform/sdk/GooglePlayUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

// The requests return nothing to the script; only sign-in has an answer path here, SignInCallback,
// which passes its string to the kept function and does nothing when none is held.
void Tebrix_GooglePlayUtilWrap::Register(script::Binder& b) {
  using G = GooglePlayUtil;
  b.BeginClass<GooglePlayUtil, engine::Behaviour>("GooglePlayUtil")
      .Static("RequestPay", &G::RequestPay)
      .Static("RequestQuery", &G::RequestQuery)
      .Static("RequestConsume", &G::RequestConsume)
      .Static("RequestSignIn", &G::RequestSignIn)
      .Static("SignInCallback", &G::SignInCallback)
      .Static("RequestSignOut", &G::RequestSignOut);
}

}  // namespace hostcore
