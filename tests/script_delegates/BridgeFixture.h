#pragma once
// A bound state with the delegate bridge registered and its constructors in their modules,
// and small helpers to make Lua functions and tables and to count registry references.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LuaEval.h"
#include "engine/Engine.h"
#include "script_delegates/DelegateFactory.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script::test {

class Bridge : public ::testing::Test {
 protected:
  void SetUp() override {
    BindEngine(state);
    DelegateFactory::Init(state);
    Binder binder(state);
    DelegateFactory::RegisterAllConstructors(binder);
    binder.Finish();
    // Describes its arguments in `got`: "count:arg,arg"; self tables show as "self".
    state.DoString(
        "S = {}\n"
        "function describe(v)\n"
        "  if v == S then return 'self' end\n"
        "  local t = type(v)\n"
        "  if t == 'string' then return '\"' .. (v:gsub('%z', '0')) .. '\"' end\n"
        "  if t == 'userdata' and v.Length then return 'array' .. v.Length end\n"
        "  if t == 'table' and v.z then return 'v(' .. v.x .. ',' .. v.y .. ',' .. v.z .. ')' end\n"
        "  return t == 'table' and 'table' or tostring(v)\n"
        "end\n"
        "function record(...)\n"
        "  local parts = {}\n"
        "  for i = 1, select('#', ...) do parts[i] = describe((select(i, ...))) end\n"
        "  got = select('#', ...) .. ':' .. table.concat(parts, ',')\n"
        "end\n",
        "fixture");
  }

  // The value of a Lua expression as a function or table.
  LuaFunction Fn(const std::string& expr) {
    state.DoString("__v = " + expr, "fn");
    LuaFunction f = state.GetFunction("__v");
    state.DoString("__v = nil", "fn");
    return f;
  }
  LuaTable Table(const std::string& expr) {
    state.DoString("__v = " + expr, "table");
    LuaTable t = state.GetTable("__v");
    state.DoString("__v = nil", "table");
    return t;
  }
  // What a callback of D over `function() return <expr> end` answers.
  template <class D, class... A>
  typename D::Result Returning(const std::string& expr, const A&... args) {
    return DelegateFactory::CreateDelegate<D>(Fn("function() return " + expr + " end"))(args...);
  }
  std::string Got() {
    lua_getglobal(state.L(), "got");
    std::string out = lua_isstring(state.L(), -1) ? lua_tostring(state.L(), -1) : "(none)";
    lua_pop(state.L(), 1);
    return out;
  }
  // Registry slots in use (references; the free list holds numbers).
  int RegistryRefs() {
    lua_State* L = state.L();
    int n = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
      if (lua_type(L, -2) == LUA_TNUMBER && lua_type(L, -1) != LUA_TNUMBER) ++n;
      lua_pop(L, 1);
    }
    return n;
  }
  template <class D>
  void SetGlobal(const char* name, const D& d) {
    Stack<D>::Push(state.L(), d);
    lua_setglobal(state.L(), name);
  }
  template <class D>
  D GetGlobal(const char* name) {
    lua_getglobal(state.L(), name);
    D d = Stack<D>::Get(state.L(), -1);
    lua_pop(state.L(), 1);
    return d;
  }
  // A Lua expression's truth.
  bool Eval(const std::string& expr) { return halltest::Eval<bool>(state, expr); }
  std::string ErrorOf(const std::string& code) { return halltest::ErrorOf(state, code); }

  engine::Engine eng;
  LuaState state;
};

}  // namespace script::test
