#pragma once
// Bounds cross to scripts as a plain table of Vector3s: center and size (what a read takes
// back), extents, min and max (for the reader). Include this wherever a binding passes Bounds.

#include <utility>

#include "engine/Bounds.h"
#include "script_runtime/ValueStack.h"

namespace script {

template <>
struct Stack<engine::Bounds> {
  static void Push(lua_State* L, const engine::Bounds& b) {
    lua_createtable(L, 0, 5);
    const std::pair<const char*, engine::Vector3> fields[] = {
        {"center", b.center}, {"size", b.size}, {"extents", b.extents()}, {"min", b.min()}, {"max", b.max()}};
    for (const auto& [name, v] : fields) {
      Stack<engine::Vector3>::Push(L, v);
      lua_setfield(L, -2, name);
    }
  }
  static bool Is(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) return false;
    idx = AbsIndex(L, idx);
    lua_getfield(L, idx, "center");
    const bool ok = Stack<engine::Vector3>::Is(L, -1);
    lua_pop(L, 1);
    return ok;
  }
  static engine::Bounds Get(lua_State* L, int idx) {
    idx = AbsIndex(L, idx);
    engine::Bounds b;
    // A missing field reads as zero.
    for (auto [name, out] : {std::pair{"center", &b.center}, std::pair{"size", &b.size}}) {
      lua_getfield(L, idx, name);
      if (lua_istable(L, -1)) *out = Stack<engine::Vector3>::Get(L, -1);
      lua_pop(L, 1);
    }
    return b;
  }
  static engine::Bounds Check(lua_State* L, int idx) { return CheckArg<engine::Bounds>(L, idx); }
  static const char* Name() { return "Bounds"; }
};

}  // namespace script
