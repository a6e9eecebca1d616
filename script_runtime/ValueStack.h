#pragma once
// Vectors, quaternions, colours and rectangles cross as Lua tables with the shared metatables of
// the runtime's Lua library (Vector3, Quaternion, Color, ...). A read accepts any table with the
// numeric fields, so scripts may also pass plain {x=, y=, z=} tables.

#include <cstdint>
#include <initializer_list>

#include "engine/Math.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/Stack.h"

namespace script {

enum class ValueKind { Vector2, Vector3, Vector4, Quaternion, Color, Color32, Rect };

// Reads the library's metatables into the state once the library has loaded.
void CacheValueMetatables(LuaState& state);

namespace value {

inline void Begin(lua_State* L, int n) { lua_createtable(L, 0, n); }
inline void Field(lua_State* L, const char* name, double v) {
  lua_pushnumber(L, v);
  lua_setfield(L, -2, name);
}
inline void End(lua_State* L, ValueKind kind) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, LuaState::From(L).valueMeta[static_cast<int>(kind)]);
  lua_setmetatable(L, -2);
}
inline double Read(lua_State* L, int idx, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, idx);
  const double v = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return v;
}
// A table whose first field is a number.
inline bool Has(lua_State* L, int idx, const char* first) {
  if (!lua_istable(L, idx)) return false;
  idx = AbsIndex(L, idx);
  lua_pushstring(L, first);
  lua_rawget(L, idx);
  const bool ok = lua_type(L, -1) == LUA_TNUMBER;
  lua_pop(L, 1);
  return ok;
}

}  // namespace value

#define HALL_VALUE_TRAIT(Type, Kind, First, Label)                                   \
  template <>                                                                       \
  struct Stack<engine::Type> {                                                      \
    static void Push(lua_State* L, const engine::Type& v);                          \
    static bool Is(lua_State* L, int idx) { return value::Has(L, idx, First); }     \
    static engine::Type Get(lua_State* L, int idx);                                 \
    static engine::Type Check(lua_State* L, int idx) { return CheckArg<engine::Type>(L, idx); } \
    static const char* Name() { return Label; }                                     \
  };

HALL_VALUE_TRAIT(Vector2, Vector2, "x", "Vector2")
HALL_VALUE_TRAIT(Vector3, Vector3, "x", "Vector3")
HALL_VALUE_TRAIT(Vector4, Vector4, "x", "Vector4")
HALL_VALUE_TRAIT(Quaternion, Quaternion, "x", "Quaternion")
HALL_VALUE_TRAIT(Color, Color, "r", "Color")
HALL_VALUE_TRAIT(Color32, Color32, "r", "Color32")
HALL_VALUE_TRAIT(Rect, Rect, "x", "Rect")
#undef HALL_VALUE_TRAIT

inline void Stack<engine::Vector3>::Push(lua_State* L, const engine::Vector3& v) {
  value::Begin(L, 3);
  value::Field(L, "x", v.x);
  value::Field(L, "y", v.y);
  value::Field(L, "z", v.z);
  value::End(L, ValueKind::Vector3);
}
inline engine::Vector3 Stack<engine::Vector3>::Get(lua_State* L, int idx) {
  idx = AbsIndex(L, idx);
  return {static_cast<float>(value::Read(L, idx, "x")), static_cast<float>(value::Read(L, idx, "y")),
          static_cast<float>(value::Read(L, idx, "z"))};
}

}  // namespace script
