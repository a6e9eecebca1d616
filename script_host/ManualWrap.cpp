#include "script_host/ManualWrap.h"

namespace hostcore {

void ManualWrap::Register(script::LuaState&) {}

}  // namespace hostcore
