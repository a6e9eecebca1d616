#pragma once
// A component that keeps a script table alive for the life of its node. Main thread only.

#include "engine/Behaviour.h"
#include "script_runtime/LuaTable.h"

namespace hostcore {

class LuaCachedTable : public engine::Behaviour {
 public:
  script::LuaTable table;

 protected:
  // Drops the reference so the table can be collected with its node gone.
  void OnDestroy() override;
};

}  // namespace hostcore
