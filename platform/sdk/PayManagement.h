#pragma once
// PayManagement: routes store purchase outcomes to the scripts: the store's payment and
// consume responses (through their NotificationToLua slots) and the iOS purchase outcomes
// (to the function kept by SetIosPayCallback). Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class PayManagement : public engine::Behaviour {
 public:
  // Kept and never called: store results reach scripts only through the slots.
  static inline script::LuaFunction mPayCallback;
  static inline script::LuaFunction mIosPayCallback;

  static void SetPayCallback(script::LuaFunction cb) { mPayCallback = std::move(cb); }
  static void OnPayResponse(const std::string& responseMsg);
  static void OnConsumeResponse(const std::string& responseMsg);
  static void SetIosPayCallback(script::LuaFunction cb) { mIosPayCallback = std::move(cb); }
  static void OnIosPayResponse(const std::string& responseMsg, const std::string& payState);
  // Drops the kept functions (the Lua state is closing).
  static void Clear();
};

}  // namespace hostcore
