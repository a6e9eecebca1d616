// LuaCallback: a component class with Call and the variable func.

#include "script_host/LuaCallback.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_LuaCallbackWrap::Register(script::Binder& b) {
  b.BeginClass<LuaCallback, engine::Behaviour>("LuaCallback")
      .Method("Call", &LuaCallback::Call)
      .Field("func", &LuaCallback::func);
}

}  // namespace hostcore
