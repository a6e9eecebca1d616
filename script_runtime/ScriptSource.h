#pragma once
// Where the state reads script files from: `dofile`, `loadfile` and the state's own file
// loading go through this, so scripts can come from the in-memory script maps.

#include <optional>
#include <string>

namespace script {

class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // The bytes of a script, or nothing. `isModule` tells whether it belongs to the current
  // game module. Main thread only.
  virtual std::optional<std::string> ReadFile(const std::string& name, bool& isModule) = 0;
  // The text listing where a missing script was looked for (appended to "cannot open ...").
  virtual std::string FindFileError(const std::string& name) = 0;
};

}  // namespace script
