#pragma once
// HostCore.LuaLoader: the one script-file utility of the process, and the package loader
// that `require` reaches at package.loaders[2]. Main thread only.

#include "script_host/LuaFileUtils.h"

struct lua_State;

namespace hostcore {

class LuaLoader final : public LuaFileUtils {
 public:
  // The shared instance, made on first use; it copies AppConst::LuaBundleMode into beZip.
  static LuaLoader& inst();

  // The package loader: looks "a.b" up as "a/b.lua", compiles it under the module's own
  // name, tells the scripts through _vLualoadedFinish or _vModuleLualoadedFinish, and
  // answers the chunk (or the compile error text). Nothing when no script has that name.
  static int Searcher(lua_State* L);

 private:
  LuaLoader();
};

}  // namespace hostcore
