/*
 * Runs one handler: the host callback wins and gets the array whole, while the script function
 * gets one pushed argument per element.
 */
#include "script_host/MessageFunc.h"

#include "script_runtime/LuaCall.h"

namespace hostcore {

void MessageFunc::Call(const std::optional<ObjectArray>& args) const {
  if (csFunc) {
    csFunc(args);
    return;
  }
  if (luaFunc.IsNone()) return;
  script::LuaCall call(luaFunc);
  if (args)
    for (const std::any& a : *args) call.Push(a);
  call.Run();
}

}  // namespace hostcore
