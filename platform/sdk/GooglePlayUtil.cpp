/*
 * Forwards store requests from scripts to the Android bridge. Each request checks the platform,
 * logs, then looks the bridge up, so off Android nothing is logged or thrown. OnAndroid and
 * AndroidBridge also serve OppoUtil.
 */
#include "platform/sdk/GooglePlayUtil.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/android/AndroidSDKManager.h"

namespace hostcore {

bool OnAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }

// Looked up afresh on each call, and callers use the reference at once instead of keeping it.
AndroidSDKManager& AndroidBridge(const char* operation) {
  AndroidSDKManager* bridge = AndroidSDKManager::instance();
  if (!bridge) throw std::logic_error(std::string(operation) + ": no AndroidSDKManager");
  return *bridge;
}

void GooglePlayUtil::RequestPay(const std::string& orderid, const std::string& sku) {
  if (!OnAndroid()) return;
  engine::Log::Info("GooglePlayUtil.RequestPay:" + orderid);
  AndroidBridge("GooglePlayUtil.RequestPay").RequestGooglePlayPay(orderid, sku);
}

void GooglePlayUtil::RequestQuery(const std::string& productList) {
  if (!OnAndroid()) return;
  engine::Log::Info("GooglePlayUtil.RequestQuery:" + productList);
  AndroidBridge("GooglePlayUtil.RequestQuery").RequestGooglePlayQuery(productList);
}

void GooglePlayUtil::RequestConsume(const std::string& sku) {
  if (!OnAndroid()) return;
  engine::Log::Info("GooglePlayUtil.RequestConsume:" + sku);
  AndroidBridge("GooglePlayUtil.RequestConsume").RequestGooglePlayConsume(sku);
}

void GooglePlayUtil::RequestSignIn(script::LuaFunction callback) {
  if (!OnAndroid()) return;
  engine::Log::Info("GooglePlayUtil.RequestSignIn:");
  // Kept before the bridge is called, so an answer that comes during the call already finds it. If
  // the bridge is missing, the throw leaves the new function in place.
  signInCallback = std::move(callback);
  AndroidBridge("GooglePlayUtil.RequestSignIn").RequestGoogleSignIn();
}

void GooglePlayUtil::RequestSignOut() {
  if (!OnAndroid()) return;
  engine::Log::Info("GooglePlayUtil.RequestSignOut:");
  AndroidBridge("GooglePlayUtil.RequestSignOut").RequestGoogleSignOut();
}

void GooglePlayUtil::SignInCallback(const std::string& data) {
  if (signInCallback) signInCallback.Call(data);
}

}  // namespace hostcore
