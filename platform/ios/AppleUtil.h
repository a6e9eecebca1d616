#pragma once
// AppleUtil: the script-facing front of the iOS side. On iOS the account and the device
// identifiers come from the iOS bridge; elsewhere the account is the encrypted account file,
// whose path must lie inside the writable data folder. Operations that reach the bridge fail
// with std::logic_error naming themselves when there is no XcodeSDKManager.
// Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class AppleUtil : public engine::Behaviour {
 public:
  // The function given to the last Login.
  static inline script::LuaFunction loginCb;

  static std::string LoadAccount(const std::string& path);
  static void SaveAccount(const std::string& path, const std::string& content);
  static std::string GetUUID();
  static std::string GetIDFA();
  static void PlayerRequestOrderid(const std::string& id);
  static void PlayerBuyProduct(const std::string& id, const std::string& gameOrder);
  static void PlayerResumeProduct(const std::string& id);
  static void PlayerQueryInventory();
  static void Login(script::LuaFunction cb);
  static void LoginCallBack(const std::string& json);
  static std::string GetSystemVersion();
};

}  // namespace hostcore
