#pragma once
// "Object" values of the host (message arguments, CallFunction arguments and results) as
// std::any, and their crossing into and out of Lua. Plain kinds convert both ways; a Lua value
// without a host kind (userdata, coroutine, cdata other than 64-bit integers) comes back as a
// LuaRef that pushes as the same Lua value. Host types beyond the plain kinds reach Lua once
// their binding registers a pusher. Main thread only.

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "script_runtime/Bindings.h"
#include "script_runtime/Value.h"

namespace hostcore {

using ObjectArray = std::vector<std::any>;

class AnyValue {
 public:
  AnyValue() = delete;

  using Pusher = void (*)(lua_State* L, const std::any& v);

  // Pushes `v`; an empty any is nil. Throws std::invalid_argument for a type without a pusher.
  static void Push(lua_State* L, const std::any& v);
  // The value at idx as a host object value (see the header comment).
  static std::any Get(lua_State* L, int idx);
  // `v` as a script value. Plain kinds convert as they are; other host values go through
  // their pusher on L, and become nil when L is null.
  static script::Value ToValue(lua_State* L, const std::any& v);
  // Values from `first` to the top of the stack.
  static ObjectArray GetRange(lua_State* L, int first);

  // Lets values of type T cross into Lua through `pusher`. Main thread only.
  static void Register(std::type_index type, Pusher pusher);
  // Registers the pusher of a bound host class held as std::shared_ptr<T>.
  template <class T>
  static void RegisterShared() {
    Register(typeid(std::shared_ptr<T>), [](lua_State* L, const std::any& v) {
      script::Stack<std::shared_ptr<T>>::Push(L, std::any_cast<const std::shared_ptr<T>&>(v));
    });
  }
  // Registers the pusher of a bound host class held as T* (engine objects read as nil once
  // destroyed).
  template <class T>
  static void RegisterPointer() {
    Register(typeid(T*), [](lua_State* L, const std::any& v) { script::Stack<T*>::Push(L, std::any_cast<T*>(v)); });
  }
};

}  // namespace hostcore

namespace script {

template <>
struct Stack<std::any> {
  static void Push(lua_State* L, const std::any& v) { hostcore::AnyValue::Push(L, v); }
  static bool Is(lua_State*, int) { return true; }
  static std::any Get(lua_State* L, int idx) { return hostcore::AnyValue::Get(L, idx); }
  static std::any Check(lua_State* L, int idx) { return Get(L, idx); }
  static const char* Name() { return "object"; }
};

}  // namespace script
