// AppleUtil (global table): the account file, the iOS identifiers and the iOS bridge's calls.

#include "engine/Behaviour.h"
#include "platform/ios/AppleUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_AppleUtilWrap::Register(script::Binder& b) {
  using A = AppleUtil;
  b.BeginClass<AppleUtil, engine::Behaviour>("AppleUtil")
      .Static("LoadAccount", &A::LoadAccount)
      .Static("SaveAccount", &A::SaveAccount)
      .Static("GetUUID", &A::GetUUID)
      .Static("GetIDFA", &A::GetIDFA)
      .Static("PlayerRequestOrderid", &A::PlayerRequestOrderid)
      .Static("PlayerBuyProduct", &A::PlayerBuyProduct)
      .Static("PlayerResumeProduct", &A::PlayerResumeProduct)
      .Static("PlayerQueryInventory", &A::PlayerQueryInventory)
      .Static("Login", &A::Login)
      .Static("LoginCallBack", &A::LoginCallBack)
      .Static("GetSystemVersion", &A::GetSystemVersion);
}

}  // namespace hostcore
