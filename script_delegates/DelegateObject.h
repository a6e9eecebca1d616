#pragma once
// A host callback as scripts see it: a userdata holding the callback, with a metatable per
// callback type that calls it, compares it, and combines (`+`) and removes (`-`) entries.
// Each push is a new object; objects over one adapter compare equal. Main thread only.

#include <string>
#include <tuple>
#include <utility>

#include "script_delegates/DelegateFactory.h"
#include "script_runtime/Invoke.h"
#include "script_runtime/Runtime.h"

namespace script {

// Marks every callback metatable, so the function metatable can hand `f + cb` on to it.
inline constexpr const char* kDelegateMark = "__delegate";

// Gives script functions `+` and `-` with callbacks, so `nil + f` is f and `f + cb` reaches
// the callback's own operator. Once per state.
void InstallFunctionOperators(lua_State* L);

template <class T>
struct ArgRead {
  static T Check(lua_State* L, int idx) { return Stack<T>::Check(L, idx); }
};
template <>
struct ArgRead<mom::Result> {
  static mom::Result Check(lua_State* L, int idx) {
    auto held = Stack<std::shared_ptr<mom::Result>>::Check(L, idx);
    return held ? *held : mom::Result();
  }
};

template <class D>
struct DelegateObject;

template <class R, class... A, class Tag>
struct DelegateObject<Delegate<R(A...), Tag>> {
  using D = Delegate<R(A...), Tag>;

  static const std::string& MetaName() {
    static const std::string name = "Delegate " + DelegateFactory::DisplayName<D>();
    return name;
  }
  static void Push(lua_State* L, const D& d) {
    if (!d) {
      lua_pushnil(L);
      return;
    }
    new (lua_newuserdata(L, sizeof(D))) D(d);
    if (luaL_newmetatable(L, MetaName().c_str())) FillMetatable(L);
    lua_setmetatable(L, -2);
  }
  static D* Test(lua_State* L, int idx) { return static_cast<D*>(luaL_testudata(L, idx, MetaName().c_str())); }
  // The delegate type check: nil, a script function, or a callback object of this type.
  static bool Check(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || lua_isfunction(L, idx) || Test(L, idx); }
  // The run-time conversion; another value raises an argument error naming the type.
  static D FromScript(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return D();
    if (lua_isfunction(L, idx)) return DelegateFactory::CreateDelegate<D>(LuaFunction(L, idx));
    if (D* held = Test(L, idx)) return *held;
    ArgError(L, idx, DelegateFactory::DisplayName<D>().c_str());
  }
  // Like FromScript but never raises: another value gives none.
  static D Peek(lua_State* L, int idx) {
    if (lua_isfunction(L, idx)) return DelegateFactory::CreateDelegate<D>(LuaFunction(L, idx));
    if (D* held = Test(L, idx)) return *held;
    return D();
  }

  // The script constructor: (func) or (func, self); nil gives the do-nothing callback.
  static int Construct(lua_State* L) {
    StackCheck check(L, 1);
    const int n = lua_gettop(L);
    if (!lua_isfunction(L, 1) && !lua_isnil(L, 1)) ArgError(L, 1, "function");
    if (n >= 2 && !lua_istable(L, 2) && !lua_isnil(L, 2)) ArgError(L, 2, "table");
    Guarded(L, [&] {
      const LuaFunction func(L, 1);
      const D d = n >= 2 ? DelegateFactory::CreateDelegate<D>(func, LuaTable(L, 2))
                         : DelegateFactory::CreateDelegate<D>(func);
      lua_settop(L, n);
      Push(L, d);
      return 1;
    });
    return check.Return();
  }

 private:
  static void FillMetatable(lua_State* L) {
    const luaL_Reg methods[] = {{"__call", &CallMeta}, {"__add", &Add},         {"__sub", &Sub},
                                {"__eq", &Eq},         {"__tostring", &ToString}, {"__gc", &Gc},
                                {nullptr, nullptr}};
    luaL_register(L, nullptr, methods);
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, kDelegateMark);
  }

  static int CallMeta(lua_State* L) {
    StackCheck check(L, std::is_void_v<R> ? 0 : 1);
    Guarded(L, [&] { return CallWith(L, std::index_sequence_for<A...>{}); });
    return check.Return();
  }
  template <std::size_t... I>
  static int CallWith(lua_State* L, std::index_sequence<I...>) {
    const D d = *static_cast<D*>(lua_touserdata(L, 1));
    std::tuple<Bare<A>...> args{ArgRead<Bare<A>>::Check(L, 2 + static_cast<int>(I))...};
    return CallAndPush<R>(L, [&]() -> R { return d(std::get<I>(args)...); });
  }

  // nil + x is x; f + cb and cb + x combine, the left operand's entries first.
  static int Add(lua_State* L) {
    StackCheck check(L, 1);
    Guarded(L, [&] {
      if (lua_isnil(L, 1)) {
        lua_pushvalue(L, 2);
        return 1;
      }
      if (lua_isfunction(L, 1) && Test(L, 2)) {
        Push(L, *Test(L, 2) + DelegateFactory::CreateDelegate<D>(LuaFunction(L, 1)));
        return 1;
      }
      D* left = Test(L, 1);
      if (!left) ArgError(L, 1, "Delegate");
      const D addend = FromScript(L, 2);
      if (!addend) lua_pushvalue(L, 1);  // nothing to add: the callback itself
      else Push(L, *left + addend);
      return 1;
    });
    return check.Return();
  }

  // cb - f takes out the first entry over f made without self; cb - cb2 is RemoveDelegate.
  static int Sub(lua_State* L) {
    StackCheck check(L, 1);
    Guarded(L, [&] {
      if (lua_isfunction(L, 2)) {
        D* left = Test(L, 1);
        if (!left) ArgError(L, 1, "Delegate");
        Push(L, WithoutPlain(*left, LuaFunction(L, 2)));
        return 1;
      }
      D* right = Test(L, 2);
      if (!right) ArgError(L, 2, "Delegate");
      if (lua_isnil(L, 1)) {
        lua_pushnil(L);
        return 1;
      }
      D* left = Test(L, 1);
      if (!left) ArgError(L, 1, "Delegate");
      Push(L, DelegateFactory::RemoveDelegate(*left, *right));
      return 1;
    });
    return check.Return();
  }
  static D WithoutPlain(const D& obj, const LuaFunction& func) {
    for (std::size_t i = 0; i < obj.size(); ++i) {
      const DelegateAdapter* a = obj.entry(i).adapter;
      if (a && !a->IsNone() && a->func() == func && a->self().IsNone()) return obj.Without(i);
    }
    return obj;
  }

  static int Eq(lua_State* L) {
    StackCheck check(L, 1);
    D* a = Test(L, 1);
    D* b = Test(L, 2);
    lua_pushboolean(L, a && b && *a == *b);
    return check.Return();
  }
  static int ToString(lua_State* L) {
    StackCheck check(L, 1);
    lua_pushstring(L, MetaName().c_str());
    return check.Return();
  }
  static int Gc(lua_State* L) {
    static_cast<D*>(lua_touserdata(L, 1))->~D();
    return 0;
  }
};

template <class Sig, int N>
struct Stack<Delegate<Sig, DelegateRow<N>>> {
  using D = Delegate<Sig, DelegateRow<N>>;
  static void Push(lua_State* L, const D& d) {
    if (!d) {
      lua_pushnil(L);
      return;
    }
    const auto& hook = DelegateHooks<D>::push;
    if (!hook) DelegateFactory::ThrowNotRegistered(DelegateFactory::DisplayName<D>());
    hook(L, d);
  }
  static bool Is(lua_State* L, int idx) {
    const auto& hook = DelegateHooks<D>::check;
    return hook && hook(L, idx);
  }
  static D Get(lua_State* L, int idx) { return DelegateObject<D>::Peek(L, idx); }
  static D Check(lua_State* L, int idx) { return DelegateObject<D>::FromScript(L, idx); }
  static const char* Name() { return DelegateFactory::DisplayName<D>().c_str(); }
};

}  // namespace script
