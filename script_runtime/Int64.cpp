// 64-bit integers as LuaJIT int64_t/uint64_t cdata. The C API has no cdata calls, so values are
// made by calling the ctype and written through lua_topointer (which answers a cdata's payload);
// the kind is read from the cdata header once its layout has been checked at start.

#include <cstring>

#include "script_runtime/Stack.h"

namespace script::int64 {
namespace {

constexpr const char* kSignedCtor = "hall.int64";
constexpr const char* kUnsignedCtor = "hall.uint64";
constexpr const char* kKindFn = "hall.int64kind";
constexpr std::uint16_t kIdSigned = 11;  // LuaJIT's fixed ctype ids of int64_t and uint64_t
constexpr std::uint16_t kIdUnsigned = 12;
bool g_headerReadable = false;

std::uint16_t HeaderId(lua_State* L, int idx) {
  std::uint16_t id = 0;
  std::memcpy(&id, static_cast<const char*>(lua_topointer(L, idx)) - 6, sizeof(id));
  return id;
}

void* NewValue(lua_State* L, const char* ctor) {
  lua_getfield(L, LUA_REGISTRYINDEX, ctor);
  lua_call(L, 0, 1);
  return const_cast<void*>(lua_topointer(L, -1));
}

}  // namespace

void Install(lua_State* L) {
  const char* code =
      "local ffi = require('ffi')\n"
      "local i64, u64 = ffi.typeof('int64_t'), ffi.typeof('uint64_t')\n"
      "return function() return i64() end, function() return u64() end,\n"
      "  function(v) if ffi.istype(i64, v) then return 1 elseif ffi.istype(u64, v) then return 2 end return 0 end";
  luaL_loadstring(L, code);
  lua_call(L, 0, 3);
  lua_setfield(L, LUA_REGISTRYINDEX, kKindFn);
  lua_setfield(L, LUA_REGISTRYINDEX, kUnsignedCtor);
  lua_setfield(L, LUA_REGISTRYINDEX, kSignedCtor);
  NewValue(L, kSignedCtor);
  NewValue(L, kUnsignedCtor);
  g_headerReadable = HeaderId(L, -2) == kIdSigned && HeaderId(L, -1) == kIdUnsigned;
  lua_pop(L, 2);
}

Kind KindAt(lua_State* L, int idx) {
  if (lua_type(L, idx) != kLuaTypeCData) return Kind::None;
  if (g_headerReadable) {
    const std::uint16_t id = HeaderId(L, idx);
    return id == kIdSigned ? Kind::Signed : id == kIdUnsigned ? Kind::Unsigned : Kind::None;
  }
  const int at = AbsIndex(L, idx);
  lua_getfield(L, LUA_REGISTRYINDEX, kKindFn);
  lua_pushvalue(L, at);
  lua_call(L, 1, 1);
  const int k = static_cast<int>(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return k == 1 ? Kind::Signed : k == 2 ? Kind::Unsigned : Kind::None;
}

void PushSigned(lua_State* L, std::int64_t v) { std::memcpy(NewValue(L, kSignedCtor), &v, sizeof(v)); }

void PushUnsigned(lua_State* L, std::uint64_t v) { std::memcpy(NewValue(L, kUnsignedCtor), &v, sizeof(v)); }

}  // namespace script::int64
