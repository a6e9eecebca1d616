// AIHelpUtil (global table): the support pages and user information; the account settings
// and the two state flags as variables.
#include "engine/Behaviour.h"
#include "platform/sdk/AIHelpUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"

namespace hostcore {

namespace {
// Reads the flag through load(), so scripts receive a plain bool and not the object that holds it;
// SetInitialized is the matching store().
bool GetInitialized() { return AIHelpUtil::initialized.load(); }
void SetInitialized(bool on) { AIHelpUtil::initialized.store(on); }
}  // namespace

// Puts the AIHelpUtil functions and variables within reach of scripts. The quoted names are what
// scripts look up, so changing one breaks its callers even though the C++ still builds.
void Tebrix_AIHelpUtilWrap::Register(script::Binder& b) {
  using A = AIHelpUtil;
  // Static entries are called without a component. Each StaticProperty pairs a getter with a
  // setter, so scripts can write these variables as well as read them. initialized needs its own
  // pair because it is accessed by load() and store(); the others go through VarGet and VarSet.
  b.BeginClass<AIHelpUtil, engine::Behaviour>("AIHelpUtil")
      .Static("Init", &A::Init)
      .Static("ShowConversation", &A::ShowConversation)
      .Static("ShowFAQ", &A::ShowFAQ)
      .Static("ShowOperation", &A::ShowOperation)
      .Static("UpdateUserInfo", &A::UpdateUserInfo)
      .Static("ResetUserInfo", &A::ResetUserInfo)
      .Static("UpdateSDKLanguage", &A::UpdateSDKLanguage)
      .Static("IsAIHelpShowing", &A::IsAIHelpShowing)
      .Static("OnOperationUnreadChangedCallback", &A::OnOperationUnreadChangedCallback)
      .Static("SetOnOperationUnreadChangedCallback", &A::SetOnOperationUnreadChangedCallback)
      .Static("OnNetworkCheckResult", &A::OnNetworkCheckResult)
      .Static("SetNetworkCheckHostAddress", &A::SetNetworkCheckHostAddress)
      .Static("SetUploadLogPath", &A::SetUploadLogPath)
      .StaticProperty("AppKey", &VarGet<A::AppKey>, &VarSet<A::AppKey>)
      .StaticProperty("Domain", &VarGet<A::Domain>, &VarSet<A::Domain>)
      .StaticProperty("Language", &VarGet<A::Language>, &VarSet<A::Language>)
      .StaticProperty("AppId", &VarGet<A::AppId>, &VarSet<A::AppId>)
      .StaticProperty("initialized", &GetInitialized, &SetInitialized)
      .StaticProperty("initializing", &VarGet<A::initializing>, &VarSet<A::initializing>);
}

}  // namespace hostcore
