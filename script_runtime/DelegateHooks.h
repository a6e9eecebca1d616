#pragma once
// Per callback type D (a std::function signature here), the creation, type-check and push hooks
// that the delegate factory fills at start. Until it does, a script function becomes a plain
// adapter over it and a callback reaches Lua as a callable object. Main thread only.

#include <functional>
#include <memory>

#include "script_runtime/AdapterMap.h"
#include "script_runtime/DelegateAdapter.h"
#include "script_runtime/Invoke.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/Stack.h"

namespace script {

template <class D>
struct DelegateHooks {
  // (func, self, withSelf) -> callback; a missing func is the factory's do-nothing callback.
  static inline std::function<D(const LuaFunction&, const LuaTable&, bool)> create;
  static inline std::function<bool(lua_State*, int)> check;
  static inline std::function<void(lua_State*, const D&)> push;
};

template <class R, class... A>
std::function<R(A...)> DefaultCallback(const std::shared_ptr<DelegateAdapter>& adapter) {
  return [adapter](A... args) -> R {
    if constexpr (std::is_void_v<R>) adapter->Call(args...);
    else return adapter->template Invoke<R>(args...);
  };
}

template <class R, class... A, std::size_t... I>
R CallWithArgs(lua_State* L, const std::function<R(A...)>& d, std::index_sequence<I...>) {
  return d(Stack<Bare<A>>::Check(L, 2 + static_cast<int>(I))...);
}

// Pushes a host callback as a callable userdata.
template <class R, class... A>
void PushCallable(lua_State* L, const std::function<R(A...)>& fn);

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  using D = std::function<R(A...)>;
  static void Push(lua_State* L, const D& d) {
    if (!d) lua_pushnil(L);
    else if (DelegateHooks<D>::push) DelegateHooks<D>::push(L, d);
    else PushCallable(L, d);
  }
  static bool Is(lua_State* L, int idx) {
    if (DelegateHooks<D>::check) return DelegateHooks<D>::check(L, idx);
    return lua_isnoneornil(L, idx) || lua_isfunction(L, idx) || lua_isuserdata(L, idx);
  }
  static D Get(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return nullptr;
    if (lua_isuserdata(L, idx)) {
      if (D* held = static_cast<D*>(luaL_testudata(L, idx, Tag()))) return *held;
      return nullptr;
    }
    LuaFunction f(L, idx);
    if (DelegateHooks<D>::create) return DelegateHooks<D>::create(f, LuaTable(), false);
    AdapterMap& map = LuaState::From(L).adapters();
    const auto key = DelegateAdapter::KeyOf(f, LuaTable(), false);
    auto adapter = map.Find(key);
    if (!adapter) {
      adapter = std::make_shared<DelegateAdapter>(f);
      map.Put(key, adapter);
    }
    return DefaultCallback<R, A...>(adapter);
  }
  static D Check(lua_State* L, int idx) {
    if (!lua_isnoneornil(L, idx) && !lua_isfunction(L, idx) && !luaL_testudata(L, idx, Tag()))
      ArgError(L, idx, "function");
    return Get(L, idx);
  }
  static const char* Name() { return "function"; }
  static const char* Tag() { return typeid(D).name(); }
};

template <class R, class... A>
void PushCallable(lua_State* L, const std::function<R(A...)>& fn) {
  using D = std::function<R(A...)>;
  void* mem = lua_newuserdata(L, sizeof(D));
  new (mem) D(fn);
  if (luaL_newmetatable(L, Stack<D>::Tag())) {
    lua_pushcfunction(L, [](lua_State* S) -> int {
      static_cast<D*>(lua_touserdata(S, 1))->~D();
      return 0;
    });
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, [](lua_State* S) -> int {
      D* d = static_cast<D*>(lua_touserdata(S, 1));
      return Guarded(S, [&] {
        return CallAndPush<R>(S, [&]() -> R { return CallWithArgs(S, *d, std::index_sequence_for<A...>{}); });
      });
    });
    lua_setfield(L, -2, "__call");
  }
  lua_setmetatable(L, -2);
}

}  // namespace script
