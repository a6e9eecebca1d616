#pragma once
// OppoUtil: the channel SDK's initialisation, login and payment through the Android bridge,
// and their JSON answers handed to the functions given with the calls. Every operation, the
// answer entries included, acts only on Android. Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class OppoUtil : public engine::Behaviour {
 public:
  static inline script::LuaFunction loginCb;
  static inline script::LuaFunction payCb;

  static void Init();
  static void Login(script::LuaFunction cb);
  static void OnLoginCallback(const std::string& json);
  static void Pay(const std::string& json, script::LuaFunction cb);
  static void OnPayCallback(const std::string& json);
  static void Clear() { loginCb = {}, payCb = {}; }
};

}  // namespace hostcore
