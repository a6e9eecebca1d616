#include "script_runtime/NativeModules.h"

#include <lua.hpp>

#include "script_runtime/PbModule.h"
#include "script_runtime/Runtime.h"

extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace script {
namespace {

// Opens a module and stores what it returns as package.loaded[name].
void OpenInto(lua_State* L, const char* name, lua_CFunction open) {
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 1);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

int NotAvailable(lua_State* L) {
  return luaL_error(L, "%s is not available in this build", lua_tostring(L, lua_upvalueindex(1)));
}

// A module whose every field is a function raising "not available in this build".
int OpenAbsent(lua_State* L) {
  StackCheck check(L, 1);
  const char* name = luaL_checkstring(L, 1);
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, name);
  lua_pushcclosure(
      L,
      [](lua_State* S) -> int {
        StackCheck inner(S, 1);
        lua_pushvalue(S, lua_upvalueindex(1));
        lua_pushcclosure(S, &NotAvailable, 1);
        return inner.Return();
      },
      1);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  return check.Return();
}

}  // namespace

void OpenNativeModules(lua_State* L) {
  OpenInto(L, "pb", &luaopen_pb);
  OpenInto(L, "sproto.core", &OpenAbsent);
  OpenInto(L, "protobuf.c", &OpenAbsent);
  OpenInto(L, "lpeg", &luaopen_lpeg);
  OpenInto(L, "socket.core", &luaopen_socket_core);
  OpenInto(L, "cjson", &luaopen_cjson);
  OpenInto(L, "cjson.safe", &luaopen_cjson_safe);
  // "bit" is LuaJIT's own, opened with the standard libraries.
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushcfunction(L, &luaopen_socket_core);
  lua_setfield(L, -2, "socket.core");
  lua_pop(L, 2);
}

}  // namespace script
