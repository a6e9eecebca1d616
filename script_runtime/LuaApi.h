#pragma once
// Small helpers over LuaJIT's C API that the 5.1 API lacks.

#include <lua.hpp>

namespace script {

// LuaJIT reports FFI cdata with this type code (lua.h has no name for it).
constexpr int kLuaTypeCData = 10;

inline int AbsIndex(lua_State* L, int idx) {
  return (idx > 0 || idx <= LUA_REGISTRYINDEX) ? idx : lua_gettop(L) + idx + 1;
}

// The type name Lua's own messages use ("number", "table", "cdata", ...).
inline const char* LuaTypeName(lua_State* L, int idx) {
  const int t = lua_type(L, idx);
  return t == kLuaTypeCData ? "cdata" : lua_typename(L, t);
}

}  // namespace script
