/*
 * Passes the node's transform and a state string to func, doing nothing while func is unset.
 */
#include "script_host/LuaCallback.h"

#include "engine/Transform.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void LuaCallback::Call(const std::string& state) {
  if (func.IsNone()) return;
  func.Call(transform(), state);
}

}  // namespace hostcore
