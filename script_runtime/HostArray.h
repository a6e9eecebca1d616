#pragma once
// Host arrays (std::vector<T>) reach Lua as userdata with `Length`, 0-based indexing like the
// host's arrays, and `ToTable()` (a 1-based Lua table copy). Reads accept a host array of the
// same element type or a Lua array table; byte arrays also accept a Lua string (its bytes,
// embedded zeros included).

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "script_runtime/Runtime.h"

namespace script {

template <class T>
struct HostArray {
  using Vec = std::vector<T>;
  static const char* Tag() { return typeid(Vec).name(); }

  static void Push(lua_State* L, std::shared_ptr<Vec> data) {
    void* mem = lua_newuserdata(L, sizeof(std::shared_ptr<Vec>));
    new (mem) std::shared_ptr<Vec>(std::move(data));
    if (luaL_newmetatable(L, Tag())) {
      lua_pushcfunction(L, &Index);
      lua_setfield(L, -2, "__index");
      lua_pushcfunction(L, &NewIndex);
      lua_setfield(L, -2, "__newindex");
      lua_pushcfunction(L, &Len);
      lua_setfield(L, -2, "__len");
      lua_pushcfunction(L, &Gc);
      lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
  }
  static Vec* At(lua_State* L, int idx) {
    auto* p = static_cast<std::shared_ptr<Vec>*>(luaL_testudata(L, idx, Tag()));
    return p ? p->get() : nullptr;
  }

 private:
  static Vec& Self(lua_State* L) { return *static_cast<std::shared_ptr<Vec>*>(luaL_checkudata(L, 1, Tag()))->get(); }
  // The element at script index `d` (truncated toward zero), or a Lua error naming the index
  // as given: NaN and numbers beyond any integer must not reach a cast.
  static std::size_t CheckIndex(lua_State* L, const Vec& v, lua_Number d) {
    if (!(d > -1 && d < static_cast<lua_Number>(v.size())))
      luaL_error(L, "index %f is outside the array (Length %d)", d, static_cast<int>(v.size()));
    return static_cast<std::size_t>(d);
  }
  static int Index(lua_State* L) {
    StackCheck check(L, 1);
    Vec& v = Self(L);
    if (lua_type(L, 2) == LUA_TNUMBER) {
      Stack<T>::Push(L, v[CheckIndex(L, v, lua_tonumber(L, 2))]);
      return check.Return();
    }
    const char* key = lua_tostring(L, 2);
    if (key && std::string(key) == "Length") {
      lua_pushnumber(L, static_cast<lua_Number>(v.size()));
      return check.Return();
    }
    if (key && std::string(key) == "ToTable") {
      lua_pushcfunction(L, &ToTable);
      return check.Return();
    }
    lua_pushnil(L);
    return check.Return();
  }
  static int NewIndex(lua_State* L) {
    StackCheck check(L, 0);
    Vec& v = Self(L);
    const std::size_t i = CheckIndex(L, v, luaL_checknumber(L, 2));
    v[i] = Stack<T>::Check(L, 3);
    return check.Return();
  }
  static int Len(lua_State* L) {
    StackCheck check(L, 1);
    lua_pushnumber(L, static_cast<lua_Number>(Self(L).size()));
    return check.Return();
  }
  static int ToTable(lua_State* L) {
    StackCheck check(L, 1);
    Vec& v = Self(L);
    lua_createtable(L, static_cast<int>(v.size()), 0);
    for (std::size_t i = 0; i < v.size(); ++i) {
      Stack<T>::Push(L, v[i]);
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return check.Return();
  }
  static int Gc(lua_State* L) {
    StackCheck check(L, 0);
    static_cast<std::shared_ptr<Vec>*>(lua_touserdata(L, 1))->~shared_ptr();
    return check.Return();
  }
};

template <class T>
struct Stack<std::vector<T>> {
  using Vec = std::vector<T>;
  static constexpr bool kBytes = std::is_same_v<T, std::uint8_t>;
  static void Push(lua_State* L, const Vec& v) { HostArray<T>::Push(L, std::make_shared<Vec>(v)); }
  static bool Is(lua_State* L, int idx) {
    if (HostArray<T>::At(L, idx)) return true;
    if (kBytes && lua_type(L, idx) == LUA_TSTRING) return true;
    return lua_istable(L, idx);
  }
  static Vec Get(lua_State* L, int idx) {
    if (Vec* held = HostArray<T>::At(L, idx)) return *held;
    if constexpr (kBytes) {
      if (lua_type(L, idx) == LUA_TSTRING) {
        size_t n = 0;
        const char* s = lua_tolstring(L, idx, &n);
        return Vec(s, s + n);
      }
    }
    Vec out;
    if (!lua_istable(L, idx)) return out;
    idx = AbsIndex(L, idx);
    const int n = static_cast<int>(lua_objlen(L, idx));
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, idx, i);
      out.push_back(Stack<T>::Is(L, -1) ? Stack<T>::Get(L, -1) : T());
      lua_pop(L, 1);
    }
    return out;
  }
  static Vec Check(lua_State* L, int idx) { return CheckArg<Vec>(L, idx); }
  static const char* Name() { return kBytes ? "byte array or string" : "array"; }
};

// A shared host array: the script and the host see the same elements.
template <class T>
struct Stack<std::shared_ptr<std::vector<T>>> {
  static void Push(lua_State* L, const std::shared_ptr<std::vector<T>>& v) {
    if (v) HostArray<T>::Push(L, v);
    else lua_pushnil(L);
  }
};

}  // namespace script
