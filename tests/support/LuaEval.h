#pragma once
// Script probes shared by the test programs that run Lua: the value of an expression, and the
// message of the error a chunk raises. Header-only: only programs that link the runtime use it.

#include <string>

#include "script_runtime/Bindings.h"

namespace halltest {

// The value of a Lua expression read as T (through a scratch global).
template <class T>
T Eval(script::LuaState& state, const std::string& expr) {
  state.DoString("__probe = " + expr, "test");
  lua_State* L = state.L();
  lua_getglobal(L, "__probe");
  T value = script::Stack<T>::Get(L, -1);
  lua_pop(L, 1);
  return value;
}

// The message of the ScriptError a chunk raises, or "" when it runs.
inline std::string ErrorOf(script::LuaState& state, const std::string& code) {
  try {
    state.DoString(code, "test");
  } catch (const script::ScriptError& e) {
    return e.message();
  }
  return "";
}

}  // namespace halltest
