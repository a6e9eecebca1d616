#pragma once
// GooglePlayUtil: the store's payment, product query, consume, sign-in and sign-out requests,
// each one call of the Android bridge, made only on Android (elsewhere nothing at all happens).
// The sign-in answer comes back through SignInCallback to the function of the latest
// RequestSignIn. Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class GooglePlayUtil : public engine::Behaviour {
 public:
  static inline script::LuaFunction signInCallback;

  static void RequestPay(const std::string& orderid, const std::string& sku);
  static void RequestQuery(const std::string& productList);
  static void RequestConsume(const std::string& sku);
  static void RequestSignIn(script::LuaFunction callback);
  static void RequestSignOut();
  // Not limited to Android: scripts may feed a result in themselves.
  static void SignInCallback(const std::string& data);
  static void Clear() { signInCallback = {}; }
};

// True when the running platform is Android: the store and channel requests act only there.
bool OnAndroid();
// The Android bridge, or std::logic_error naming `operation` when there is none.
class AndroidSDKManager& AndroidBridge(const char* operation);

}  // namespace hostcore
