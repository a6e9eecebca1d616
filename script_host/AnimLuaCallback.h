#pragma once
// A pending script callback of the monster game's animations: the function, the seconds to
// wait before calling it, and a time stamp the host does not use. Dropping one is safe from
// any thread.

#include <string>

#include "script_runtime/LuaFunction.h"

namespace hostcore {

struct AnimLuaCallback {
  script::LuaFunction callback;
  float time = 0;
  std::string timeStamp;
};

}  // namespace hostcore
