#pragma once
// Marshalling traits: Stack<T>::Push / Is / Get / Check / Name for every type that crosses the
// boundary. Is and Get never raise (host code reads results with them); Check raises Lua's
// usual "bad argument #n to 'f' (X expected, got Y)" and is for bound functions only.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "script_runtime/LuaApi.h"
#include "script_runtime/LuaByteBuffer.h"

namespace script {

class LuaFunction;
class LuaTable;

template <class T, class Enable = void>
struct Stack;

[[noreturn]] inline void ArgError(lua_State* L, int idx, const char* expected) {
  luaL_typerror(L, idx, expected);
  __builtin_unreachable();
}

// Check in terms of Is/Get, for traits that need nothing more.
template <class T>
T CheckArg(lua_State* L, int idx) {
  if (!Stack<T>::Is(L, idx)) ArgError(L, idx, Stack<T>::Name());
  return Stack<T>::Get(L, idx);
}

// 64-bit integers live in LuaJIT int64_t/uint64_t cdata so scripts can mix them with numbers.
namespace int64 {
enum class Kind { None, Signed, Unsigned };
Kind KindAt(lua_State* L, int idx);
void PushSigned(lua_State* L, std::int64_t v);
void PushUnsigned(lua_State* L, std::uint64_t v);
inline std::uint64_t Bits(lua_State* L, int idx) {
  return *static_cast<const std::uint64_t*>(lua_topointer(L, idx));
}
// A reader that was not preceded by a type check sees 0 for anything but an int64 value.
inline std::uint64_t BitsOrZero(lua_State* L, int idx) {
  return KindAt(L, idx) == Kind::None ? 0 : Bits(L, idx);
}
// Installs the constructors and checks the cdata layout; the state calls it once.
void Install(lua_State* L);
}  // namespace int64

// A double truncated toward zero into T; out-of-range and NaN give 0, unsigned types wrap.
template <class T>
T NumberTo(double d) {
  if (!(d > -9.2233720368547758e18 && d < 1.8446744073709552e19)) return 0;
  if (d >= 9.2233720368547758e18) return static_cast<T>(static_cast<std::uint64_t>(d));
  return static_cast<T>(static_cast<std::int64_t>(d));
}

// Narrow integers are numbers; an int64 value is accepted too and truncated to the width.
template <class T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && (sizeof(T) < 8)>> {
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static bool Is(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TNUMBER || int64::KindAt(L, idx) != int64::Kind::None;
  }
  static T Get(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TNUMBER) return NumberTo<T>(lua_tonumber(L, idx));
    return static_cast<T>(int64::BitsOrZero(L, idx));
  }
  static T Check(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER && int64::KindAt(L, idx) != int64::Kind::None) return Get(L, idx);
    return NumberTo<T>(luaL_checknumber(L, idx));
  }
  static const char* Name() { return "number"; }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && (sizeof(T) == 8)>> {
  static constexpr bool kSigned = std::is_signed_v<T>;
  static void Push(lua_State* L, T v) {
    if constexpr (kSigned) int64::PushSigned(L, v);
    else int64::PushUnsigned(L, v);
  }
  static bool Is(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TNUMBER || int64::KindAt(L, idx) != int64::Kind::None;
  }
  static T Get(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TNUMBER) return NumberTo<T>(lua_tonumber(L, idx));
    return static_cast<T>(int64::BitsOrZero(L, idx));
  }
  static T Check(lua_State* L, int idx) { return CheckArg<T>(L, idx); }
  static const char* Name() { return kSigned ? "int64" : "uint64"; }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
  static T Get(lua_State* L, int idx) { return static_cast<T>(lua_tonumber(L, idx)); }
  static T Check(lua_State* L, int idx) { return static_cast<T>(luaL_checknumber(L, idx)); }
  static const char* Name() { return "number"; }
};

// Enumerations reach scripts as their numbers.
template <class T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(static_cast<U>(v))); }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
  static T Get(lua_State* L, int idx) { return static_cast<T>(NumberTo<U>(lua_tonumber(L, idx))); }
  static T Check(lua_State* L, int idx) { return static_cast<T>(NumberTo<U>(luaL_checknumber(L, idx))); }
  static const char* Name() { return "number"; }
};

template <>
struct Stack<bool> {
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TBOOLEAN; }
  static bool Get(lua_State* L, int idx) { return lua_toboolean(L, idx) != 0; }
  // A missing or nil argument reads as false.
  static bool Check(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return false;
    return CheckArg<bool>(L, idx);
  }
  static const char* Name() { return "boolean"; }
};

template <>
struct Stack<std::string> {
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static std::string Get(lua_State* L, int idx) {
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return std::string(s, n);
  }
  // Numbers are accepted and converted, as Lua's own string arguments are.
  static std::string Check(lua_State* L, int idx) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, idx, &n);
    return std::string(s, n);
  }
  static const char* Name() { return "string"; }
};

// Valid only while the value stays on the stack: for arguments of bound functions.
template <>
struct Stack<std::string_view> {
  static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static std::string_view Get(lua_State* L, int idx) {
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return std::string_view(s, n);
  }
  static std::string_view Check(lua_State* L, int idx) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, idx, &n);
    return std::string_view(s, n);
  }
  static const char* Name() { return "string"; }
};

template <>
struct Stack<const char*> {
  static void Push(lua_State* L, const char* v) {
    if (v) lua_pushstring(L, v);
    else lua_pushnil(L);
  }
};

template <std::size_t N>
struct Stack<char[N]> {
  static void Push(lua_State* L, const char* v) { lua_pushstring(L, v); }
};

template <class T>
struct Stack<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v) Stack<T>::Push(L, *v);
    else lua_pushnil(L);
  }
  static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || Stack<T>::Is(L, idx); }
  static std::optional<T> Get(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return std::nullopt;
    return Stack<T>::Get(L, idx);
  }
  static std::optional<T> Check(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return std::nullopt;
    return Stack<T>::Check(L, idx);
  }
  static const char* Name() { return Stack<T>::Name(); }
};

// nil and none both read as "not set". Defined in LuaCall.h, where the types are complete.
template <>
struct Stack<LuaFunction> {
  static void Push(lua_State* L, const LuaFunction& v);
  static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || lua_isfunction(L, idx); }
  static LuaFunction Get(lua_State* L, int idx);
  static LuaFunction Check(lua_State* L, int idx);
  static const char* Name() { return "function"; }
};

template <>
struct Stack<LuaTable> {
  static void Push(lua_State* L, const LuaTable& v);
  static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || lua_istable(L, idx); }
  static LuaTable Get(lua_State* L, int idx);
  static LuaTable Check(lua_State* L, int idx);
  static const char* Name() { return "table"; }
};

// Any Lua value held by the host (a userdata, a coroutine, ...).
class LuaRef;
template <>
struct Stack<LuaRef> {
  static void Push(lua_State* L, const LuaRef& v);
  static bool Is(lua_State*, int) { return true; }
  static LuaRef Get(lua_State* L, int idx);
  static const char* Name() { return "value"; }
};

template <>
struct Stack<LuaByteBuffer> {
  static void Push(lua_State* L, const LuaByteBuffer& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data.data()), v.data.size());
  }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static LuaByteBuffer Get(lua_State* L, int idx) {
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return LuaByteBuffer(std::vector<std::uint8_t>(s, s + n));
  }
  static LuaByteBuffer Check(lua_State* L, int idx) { return CheckArg<LuaByteBuffer>(L, idx); }
  static const char* Name() { return "string"; }
};

// Pushes every argument in order; answers how many.
template <class... A>
int PushAll(lua_State* L, const A&... args) {
  (Stack<std::decay_t<A>>::Push(L, args), ...);
  return static_cast<int>(sizeof...(A));
}

}  // namespace script
