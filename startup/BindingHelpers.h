#pragma once
// Small pieces the start-up classes' bindings share: getter and setter functions over a static
// variable (the form the class builder's StaticProperty takes), and the argument-less script
// constructor. Main thread only.

#include <memory>
#include <type_traits>
#include <utility>

#include "script_runtime/Bindings.h"
#include "script_runtime/ClassRegistry.h"

namespace hostcore {

// .StaticProperty("x", &VarGet<C::x>, &VarSet<C::x>)
template <auto& Var>
auto VarGet() {
  return Var;
}
template <auto& Var>
void VarSet(std::remove_cvref_t<decltype(Var)> v) {
  Var = std::move(v);
}

// The same over a function answering a reference to the variable (a lazily computed one).
template <auto Ref>
auto RefGet() {
  return Ref();
}
template <auto Ref>
void RefSet(std::remove_cvref_t<decltype(Ref())> v) {
  Ref() = std::move(v);
}

// Raises "invalid arguments to {kind}: {class path}.{name}", the binding's uniform text.
template <class T>
int InvalidArguments(lua_State* L, const char* kind, const char* name) {
  const script::ClassInfo* ci = script::ClassRegistry::Of<T>(L);
  return luaL_error(L, "invalid arguments to %s: %s.%s", kind, ci ? ci->fullName.c_str() : "?", name);
}

// New(): an instance owned by the script. It takes no arguments, so any argument is refused
// (the class builder's single-form constructor would ignore them).
template <class T>
int NewInstance(lua_State* L) {
  script::StackCheck check(L, 1);
  if (lua_gettop(L) != 0) return InvalidArguments<T>(L, "ctor method", "New");
  return script::Guarded(L, [&] {
    script::Push(L, std::make_shared<T>());
    return check.Return();
  });
}

}  // namespace hostcore
