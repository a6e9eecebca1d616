/*
 * Moves a Value between its variant and the Lua stack: Push dispatches on the held alternative,
 * Get on the Lua type found.
 */
#include "script_runtime/Value.h"

namespace script {

void Stack<Value>::Push(lua_State* L, const Value& v) {
  std::visit(
      [L](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        // Opaque has no trait of its own, so its reference pushes itself.
        if constexpr (std::is_same_v<X, std::monostate>) lua_pushnil(L);
        else if constexpr (std::is_same_v<X, Value::Opaque>) x.ref.Push(L);
        else Stack<X>::Push(L, x);
      },
      v.data);
}

Value Stack<Value>::Get(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL: return Value();
    case LUA_TBOOLEAN: return Value(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER: return Value(static_cast<double>(lua_tonumber(L, idx)));
    case LUA_TSTRING: return Value(Stack<std::string>::Get(L, idx));
    case LUA_TFUNCTION: return Value(LuaFunction(L, idx));
    case LUA_TTABLE: return Value(LuaTable(L, idx));
    default: break;
  }
  // 64-bit integers are cdata, which no case above matches. They must be probed before the
  // fallback, or they would end up as Opaque.
  switch (int64::KindAt(L, idx)) {
    case int64::Kind::Signed: return Value(static_cast<std::int64_t>(int64::Bits(L, idx)));
    case int64::Kind::Unsigned: return Value(static_cast<std::uint64_t>(int64::Bits(L, idx)));
    default: return Value(Value::Opaque{LuaRef(L, idx)});
  }
}

}  // namespace script
