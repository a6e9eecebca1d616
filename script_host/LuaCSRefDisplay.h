#pragma once
// A debug overlay that counts the host objects scripts still reference, by type: by default
// only engine objects destroyed while Lua holds them (leaks). It draws on every GUI pass while
// enabled, with a "GC" button that runs Util.ClearMemory. Main thread only.

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ImGuiStandIn.h"

namespace hostcore {

class LuaCSRefDisplay : public engine::Behaviour {
 public:
  struct ObjTypeCount {
    std::string objType;  // the type's full script name
    int objCount = 0;
  };

  bool CheckDestoryOnly = true;

  // Counts by type, highest count first; empty without a Lua state.
  std::vector<ObjTypeCount> GetTypeCountList() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGUI();

  engine::ImGuiStandIn::HandlerId gui_ = 0;
};

}  // namespace hostcore
