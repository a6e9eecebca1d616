#include "script_runtime/Runtime.h"

#include <cstring>

namespace script {

// The same text luaL_argerror builds, kept off the error path so a caller may log it.
bool PushArgErrorText(lua_State* L, int narg, const char* detail) {
  lua_Debug ar;
  if (!lua_getstack(L, 0, &ar)) return false;
  lua_getinfo(L, "n", &ar);
  if (ar.namewhat && std::strcmp(ar.namewhat, "method") == 0) {
    --narg;
    if (narg == 0) {
      lua_pushfstring(L, "calling '%s' on bad self (%s)", ar.name ? ar.name : "?", detail);
      return true;
    }
  }
  lua_pushfstring(L, "bad argument #%d to '%s' (%s)", narg, ar.name ? ar.name : "?", detail);
  return true;
}

}  // namespace script
