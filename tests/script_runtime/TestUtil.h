#pragma once
// Small helpers for the runtime's tests: evaluate a Lua expression, and a script source over a map.

#include <map>
#include <optional>
#include <string>

#include "tests/support/LuaEval.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/ScriptSource.h"

namespace script::test {

using halltest::ErrorOf;
using halltest::Eval;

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
