// FacebookUtil (global table): LogIn and LogInForPublish with two or three arguments; string
// arrays from script tables.
#include "engine/Behaviour.h"
#include "platform/sdk/FacebookUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

namespace {
using Strings = std::vector<std::string>;
// LogIn and LogInForPublish are overloaded, so their plain address is ambiguous where the binder
// deduces the type. These four functions give each form a name of its own.
void LogIn2(const Strings& t, script::LuaFunction cb) { FacebookUtil::LogIn(t, std::move(cb)); }
void LogIn3(const std::string& b, const Strings& t, script::LuaFunction cb) { FacebookUtil::LogIn(b, t, std::move(cb)); }
void Publish2(const Strings& t, script::LuaFunction cb) { FacebookUtil::LogInForPublish(t, std::move(cb)); }
// The leading string only tells this form from the two-argument one; the overload it reaches
// discards it.
void Publish3(const std::string& b, const Strings& t, script::LuaFunction cb) {
  FacebookUtil::LogInForPublish(b, t, std::move(cb));
}
}  // namespace

void Tebrix_FacebookUtilWrap::Register(script::Binder& b) {
  using F = FacebookUtil;
  // LogIn and LogInForPublish are each registered twice under one name, once per argument count,
  // so both registrations must stay for scripts to keep both call forms.
  b.BeginClass<FacebookUtil, engine::Behaviour>("FacebookUtil")
      .Static("Init", &F::Init)
      .Static("LogIn", &LogIn2)
      .Static("LogIn", &LogIn3)
      .Static("LogInForPublish", &Publish2)
      .Static("LogInForPublish", &Publish3)
      .Static("LogOut", &F::LogOut)
      .Static("LogAppEvent", &F::LogAppEvent)
      .Static("LogPurchase", &F::LogPurchase)
      .Static("AppRequest", &F::AppRequest)
      .Static("FeedShare", &F::FeedShare)
      .Static("GetAppLink", &F::GetAppLink)
      .Static("ShareLink", &F::ShareLink)
      .Static("GetDefferedLink", &F::GetDefferedLink)
      .Static("SetDefferedLink", &F::SetDefferedLink);
}

}  // namespace hostcore
