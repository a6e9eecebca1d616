/*
 * Serves `require` by turning a module name into a file name, reading it through the shared
 * instance, compiling the text and notifying the scripts before it returns.
 */
#include "script_host/LuaLoader.h"

#include <algorithm>
#include <string>

#include "engine/Ascii.h"
#include "script_runtime/Runtime.h"
#include "startup/AppConst.h"
#include "startup/Util.h"

namespace hostcore {

LuaLoader::LuaLoader() {
  beZip = AppConst::LuaBundleMode;
  SetInstance(this);
}

LuaLoader& LuaLoader::inst() {
  static LuaLoader loader;
  return loader;
}

int LuaLoader::Searcher(lua_State* L) {
  return script::Guarded(L, [&] {
    script::StackCheck check(L, 1);
    const std::string orig = luaL_checkstring(L, 1);
    std::string name = engine::AsciiLower(orig);
    // "UI.Main" is looked up as "ui/main.lua", while the chunk keeps the name as it was written.
    std::replace(name.begin(), name.end(), '.', '/');
    name += ".lua";
    bool isModule = false;
    std::optional<std::string> bytes = inst().ReadFile(name, isModule);
    if (!bytes) return 0;
    script::LuaState::LoadBuffer(L, *bytes, orig.c_str());
    // The notification carries the dotted form with its case kept, so "UI/Main" is announced as
    // "UI.Main".
    std::string dotted = orig;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    Util::CallMethod("_G", isModule ? "_vModuleLualoadedFinish" : "_vLualoadedFinish", {std::any(dotted)});
    return check.Return();
  });
}

}  // namespace hostcore
