#pragma once
// A message handler: a host callback over an argument array, or a script function that gets
// the array's elements as its arguments. Either field may be replaced later (scripts do).
// Call is main thread only; a handler may be dropped on any thread.

#include <functional>
#include <optional>

#include "script_host/AnyValue.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

// The host callback a handler holds (scripts know it as Tebrix_CSFunction).
using CSFunction = std::function<void(const std::optional<ObjectArray>&)>;

class MessageFunc {
 public:
  MessageFunc() = default;
  explicit MessageFunc(CSFunction f) : csFunc(std::move(f)) {}
  explicit MessageFunc(script::LuaFunction f) : luaFunc(std::move(f)) {}

  // The host callback when set; else the script function when it is still alive; else
  // nothing. A script error comes back as script::ScriptError. Main thread only.
  void Call(const std::optional<ObjectArray>& args) const;

  script::LuaFunction luaFunc;
  CSFunction csFunc;
};

}  // namespace hostcore
