#include "script_runtime/LuaRef.h"

#include <lua.hpp>

#include "script_runtime/LuaApi.h"
#include "script_runtime/LuaState.h"

namespace script {

LuaRef::LuaRef(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return;
  slot_ = LuaState::From(L).refs().Acquire(L, AbsIndex(L, idx));
}

void LuaRef::Push(lua_State* L) const {
  if (IsNone()) {
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
}

}  // namespace script
