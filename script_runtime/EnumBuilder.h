#pragma once
// An enum's script table: read-only, its values as numbers (the form enums cross the boundary in).

#include <string>

#include "script_runtime/Stack.h"

namespace script {

// Makes the read-only proxy table `name` in the table on top of the stack and leaves its
// value table (name -> number) on top.
void BeginEnumTable(lua_State* L, const std::string& name);

template <class E>
class EnumBuilder {
 public:
  // Expects the table to hold the enum on top of the stack; keeps it until End().
  EnumBuilder(lua_State* L, const std::string& name) : L_(L), top_(lua_gettop(L) - 1) { BeginEnumTable(L, name); }
  EnumBuilder& Value(const char* name, E v) {
    Stack<E>::Push(L_, v);
    lua_setfield(L_, -2, name);
    return *this;
  }
  void End() { lua_settop(L_, top_); }

 private:
  lua_State* L_;
  int top_;
};

template <class E>
EnumBuilder<E> Binder::BeginEnum(const std::string& name) {
  PushModule();
  return EnumBuilder<E>(L(), name);
}

template <class T, class Base>
template <class E>
EnumBuilder<E> ClassBuilder<T, Base>::BeginEnum(const std::string& name) {
  PushClassTable();
  return EnumBuilder<E>(binder_.L(), name);
}

}  // namespace script
