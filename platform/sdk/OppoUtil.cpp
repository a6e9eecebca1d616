/*
 * Passes the channel's login and payment to the Android bridge and the answers back to scripts.
 * Login and Pay each keep a single function, stored before the bridge call, so a newer call
 * replaces the one an earlier answer would reach.
 */
#include "platform/sdk/OppoUtil.h"

#include "platform/android/AndroidSDKManager.h"
#include "platform/sdk/GooglePlayUtil.h"

namespace hostcore {

void OppoUtil::Init() {
  if (OnAndroid()) AndroidBridge("OppoUtil.Init").OppoSdkInit();
}

void OppoUtil::Login(script::LuaFunction cb) {
  if (!OnAndroid()) return;
  loginCb = std::move(cb);
  AndroidBridge("OppoUtil.Login").OppoDoLogin();
}

void OppoUtil::OnLoginCallback(const std::string& json) {
  if (OnAndroid() && loginCb) loginCb.Call(json);
}

void OppoUtil::Pay(const std::string& json, script::LuaFunction cb) {
  if (!OnAndroid()) return;
  payCb = std::move(cb);
  AndroidBridge("OppoUtil.Pay").OppoDoPay(json);
}

void OppoUtil::OnPayCallback(const std::string& json) {
  if (OnAndroid() && payCb) payCb.Call(json);
}

}  // namespace hostcore
