#pragma once
// A value of any script kind, for "object" arguments and results: nil, boolean, number, 64-bit
// integer, string, function, table, or a host object (kept as its proxy's table entry).

#include <cstdint>
#include <string>
#include <variant>

#include "script_runtime/LuaFunction.h"
#include "script_runtime/LuaTable.h"
#include "script_runtime/Stack.h"

namespace script {

struct Value {
  // A host object or any other Lua value the host only hands back (userdata, coroutine).
  struct Opaque {
    LuaRef ref;
    friend bool operator==(const Opaque& a, const Opaque& b) { return a.ref == b.ref; }
  };
  using Data = std::variant<std::monostate, bool, double, std::int64_t, std::uint64_t, std::string, LuaFunction,
                            LuaTable, Opaque>;
  Data data;

  Value() = default;
  template <class T>
  Value(T v) : data(std::move(v)) {}  // NOLINT: implicit from any held kind
  Value(int v) : data(static_cast<double>(v)) {}
  Value(float v) : data(static_cast<double>(v)) {}
  Value(const char* s) : data(std::string(s)) {}

  bool isNil() const { return std::holds_alternative<std::monostate>(data); }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&data);
  }
};

template <>
struct Stack<Value> {
  static void Push(lua_State* L, const Value& v);
  static bool Is(lua_State*, int) { return true; }
  static Value Get(lua_State* L, int idx);
  static Value Check(lua_State* L, int idx) { return Get(L, idx); }
  static const char* Name() { return "value"; }
};

}  // namespace script
