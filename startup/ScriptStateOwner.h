#pragma once
// The seam through which start-up code reaches the Lua state owner (LuaManager.inst) without
// depending on the script host: the owner installs itself here when it is created and
// removes itself when it goes. With nothing installed, callers behave as with no Lua state.
// Main thread only.

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace hostcore {

class ScriptStateOwner {
 public:
  virtual ~ScriptStateOwner() = default;

  // A full collection of the script state.
  virtual void FullCollect() = 0;
  // Calls the function at the dotted global path with the arguments; its results, or
  // nullopt when no function is there. A script error reaches the caller as an exception.
  virtual std::optional<std::vector<std::any>> CallFunction(const std::string& path, std::vector<std::any> args) = 0;

  static ScriptStateOwner* Current();
  static void Install(ScriptStateOwner* owner);  // null removes it
};

}  // namespace hostcore
