#pragma once
// A component that forwards a state string to a script function, together with its node's
// transform. Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class LuaCallback : public engine::Behaviour {
 public:
  // Calls func(transform, state) when func is set; a script error reaches the caller.
  void Call(const std::string& state);

  script::LuaFunction func;
};

}  // namespace hostcore
