#pragma once
// Turns C++ callables into Lua entry points: argument reads by type, overload matching by count
// and type, result pushes, and the exception bridge around every call.

#include <cstring>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "script_runtime/ClassInfo.h"
#include "script_runtime/ObjectStack.h"
#include "script_runtime/Runtime.h"

namespace script {

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Count of parameters less the trailing optional ones.
template <class... A>
constexpr int RequiredCount() {
  constexpr bool opt[] = {IsOptional<Bare<A>>::value..., false};
  int n = static_cast<int>(sizeof...(A));
  while (n > 0 && opt[n - 1]) --n;
  return n;
}

template <class F>
void StoreCallable(unsigned char (&slot)[32], F f) {
  static_assert(sizeof(F) <= 32 && std::is_trivially_copyable_v<F>, "callable too large for a slot");
  std::memcpy(slot, &f, sizeof(F));
}
template <class F>
F LoadCallable(const unsigned char (&slot)[32]) {
  F f;
  std::memcpy(&f, slot, sizeof(F));
  return f;
}

template <class... A, std::size_t... I>
bool MatchArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, std::index_sequence<I...>) {
  return (Stack<Bare<A>>::Is(L, first + static_cast<int>(I)) && ...);
}

template <class R, class Call>
int CallAndPush(lua_State* L, Call&& call) {
  if constexpr (std::is_void_v<R>) {
    call();
    return 0;
  } else {
    Stack<Bare<R>>::Push(L, call());
    return 1;
  }
}

// Free and static functions: arguments from index 1.
template <class F>
struct Invoker;

template <class R, class... A>
struct Invoker<R (*)(A...)> {
  using Fn = R (*)(A...);
  static constexpr int kArity = sizeof...(A);
  static constexpr int kRequired = RequiredCount<A...>();
  static bool Match(lua_State* L) { return MatchArgs<A...>(L, 1, std::index_sequence_for<A...>{}); }
  static int Invoke(lua_State* L, const Overload& o) {
    return Guarded(L, [&] { return Apply(L, LoadCallable<Fn>(o.fn), std::index_sequence_for<A...>{}); });
  }
  template <std::size_t... I>
  static int Apply([[maybe_unused]] lua_State* L, Fn fn, std::index_sequence<I...>) {
    std::tuple<Bare<A>...> args{Stack<Bare<A>>::Check(L, 1 + static_cast<int>(I))...};
    return CallAndPush<R>(L, [&]() -> R { return fn(std::get<I>(args)...); });
  }
};

// Instance methods: self at index 1, arguments from 2.
template <class C, class R, class... A>
struct MemberInvoker {
  static constexpr int kArity = sizeof...(A) + 1;
  static constexpr int kRequired = RequiredCount<A...>() + 1;
  static bool Match(lua_State* L) {
    return ToObject<C>(L, 1) != nullptr && MatchArgs<A...>(L, 2, std::index_sequence_for<A...>{});
  }
  template <class Fn>
  static int InvokeWith(lua_State* L, const Overload& o) {
    return Guarded(L, [&] { return Apply(L, LoadCallable<Fn>(o.fn), std::index_sequence_for<A...>{}); });
  }
  template <class Fn, std::size_t... I>
  static int Apply(lua_State* L, Fn fn, std::index_sequence<I...>) {
    C* self = CheckObject<C>(L, 1, false);
    std::tuple<Bare<A>...> args{Stack<Bare<A>>::Check(L, 2 + static_cast<int>(I))...};
    return CallAndPush<R>(L, [&]() -> R { return (self->*fn)(std::get<I>(args)...); });
  }
};

template <class C, class R, class... A>
struct Invoker<R (C::*)(A...)> : MemberInvoker<C, R, A...> {
  static int Invoke(lua_State* L, const Overload& o) {
    return MemberInvoker<C, R, A...>::template InvokeWith<R (C::*)(A...)>(L, o);
  }
};
template <class C, class R, class... A>
struct Invoker<R (C::*)(A...) const> : MemberInvoker<C, R, A...> {
  static int Invoke(lua_State* L, const Overload& o) {
    return MemberInvoker<C, R, A...>::template InvokeWith<R (C::*)(A...) const>(L, o);
  }
};

template <class F>
Overload MakeOverload(F f) {
  Overload o;
  o.arity = Invoker<F>::kArity;
  o.required = Invoker<F>::kRequired;
  o.match = &Invoker<F>::Match;
  o.invoke = &Invoker<F>::Invoke;
  StoreCallable(o.fn, f);
  return o;
}

// Constructors: New(args...) makes a Lua-owned object.
template <class T, class... A>
struct CtorInvoker {
  static int Invoke(lua_State* L, const Overload&) {
    return Guarded(L, [&] { return Apply(L, std::index_sequence_for<A...>{}); });
  }
  template <std::size_t... I>
  static int Apply([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    std::tuple<Bare<A>...> args{Stack<Bare<A>>::Check(L, 1 + static_cast<int>(I))...};
    std::shared_ptr<T> obj = std::apply([](auto&... a) { return std::make_shared<T>(a...); }, args);
    Stack<std::shared_ptr<T>>::Push(L, obj);
    return 1;
  }
  static Overload Make() {
    Overload o;
    o.arity = sizeof...(A);
    o.required = RequiredCount<A...>();
    o.match = &Invoker<void (*)(A...)>::Match;
    o.invoke = &Invoke;
    return o;
  }
};

// The Lua entry point of an overload set (upvalue 1: the set).
int DispatchOverloads(lua_State* L);
// Pushes the closure for a set.
void PushDispatcher(lua_State* L, OverloadSet* set);

// Variables: getters and setters over members, member functions or free functions.
template <class C, class G>
int GetVia(lua_State* L, const Accessor& a) {
  return Guarded(L, [&] {
    C* self = CheckObject<C>(L, 1, false);
    const G g = LoadCallable<G>(a.getter);
    if constexpr (std::is_member_object_pointer_v<G>) {
      using V = Bare<decltype(self->*g)>;
      Stack<V>::Push(L, self->*g);
    } else if constexpr (std::is_member_function_pointer_v<G>) {
      using V = Bare<decltype((self->*g)())>;
      Stack<V>::Push(L, (self->*g)());
    } else {
      using V = Bare<decltype(g(self))>;
      Stack<V>::Push(L, g(self));
    }
    return 1;
  });
}

template <class C, class V, class S>
int SetVia(lua_State* L, const Accessor& a) {
  return Guarded(L, [&] {
    C* self = CheckObject<C>(L, 1, false);
    const S s = LoadCallable<S>(a.setter);
    V value = Stack<V>::Check(L, 3);
    if constexpr (std::is_member_object_pointer_v<S>) self->*s = std::move(value);
    else if constexpr (std::is_member_function_pointer_v<S>) (self->*s)(std::move(value));
    else s(self, std::move(value));
    return 0;
  });
}

template <class G>
int StaticGet(lua_State* L, const Accessor& a) {
  return Guarded(L, [&] {
    const G g = LoadCallable<G>(a.getter);
    Stack<Bare<decltype(g())>>::Push(L, g());
    return 1;
  });
}

template <class V>
int StaticSet(lua_State* L, const Accessor& a) {
  return Guarded(L, [&] {
    using S = void (*)(V);
    const S s = LoadCallable<S>(a.setter);
    s(Stack<Bare<V>>::Check(L, 3));
    return 0;
  });
}

// The value type a setter takes: data member, member function, or free function over C*.
template <class S>
struct SetterValue;
template <class C, class V>
struct SetterValue<void (C::*)(V)> {
  using type = Bare<V>;
};
template <class C, class V>
struct SetterValue<void (*)(C*, V)> {
  using type = Bare<V>;
};
template <class M>
struct MemberValue;
template <class C, class V>
struct MemberValue<V C::*> {
  using type = Bare<V>;
};
template <class S>
using SetterValueT = typename std::conditional_t<std::is_member_object_pointer_v<S>, MemberValue<S>,
                                                 SetterValue<S>>::type;

}  // namespace script
