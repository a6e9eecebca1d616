#pragma once
// Small helpers for the runtime's tests: evaluate a Lua expression, and a script source over a map.

#include <map>
#include <optional>
#include <string>

#include "script_runtime/Bindings.h"
#include "script_runtime/ScriptSource.h"

namespace script::test {

template <class T>
T Eval(LuaState& s, const std::string& expr) {
  s.DoString("__result = " + expr, "eval");
  lua_getglobal(s.L(), "__result");
  T v = Stack<T>::Get(s.L(), -1);
  lua_pop(s.L(), 1);
  return v;
}

// The message of the ScriptError a chunk raises, or "" when it runs.
inline std::string ErrorOf(LuaState& s, const std::string& code) {
  try {
    s.DoString(code, "test");
  } catch (const ScriptError& e) {
    return e.message();
  }
  return "";
}

class MapSource : public ScriptSource {
 public:
  std::map<std::string, std::string> files;
  std::optional<std::string> ReadFile(const std::string& name, bool& isModule) override {
    isModule = false;
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  std::string FindFileError(const std::string& name) override { return "\n\tno file '" + name + "' in the test map"; }
};

}  // namespace script::test
