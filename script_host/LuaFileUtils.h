#pragma once
// The script-file utility: the two in-memory script maps (common scripts, and the current
// game module's), the file-mode search paths, the lookup behind `require`, `dofile` and
// `loadfile`, and the "not found" text. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script_runtime/ScriptSource.h"

namespace engine {
class AssetBundle;
}

namespace hostcore {

class LuaFileUtils : public script::ScriptSource {
 public:
  using ScriptMap = std::unordered_map<std::string, std::string>;

  LuaFileUtils() = default;
  ~LuaFileUtils() override;
  LuaFileUtils(const LuaFileUtils&) = delete;
  LuaFileUtils& operator=(const LuaFileUtils&) = delete;

  // The utility every loading operation uses; null until a LuaLoader exists.
  static LuaFileUtils* Instance() { return instance_; }

  // The key of a script asset of bundle `name`: the path after "/name/" (the folder matched
  // without regard to case, as asset paths are lower case) with every ".bytes" turned into
  // ".lua". Nothing when the path holds no such folder.
  static std::optional<std::string> ScriptKey(std::string_view assetPath, std::string_view name);

  // Copies the scripts of a loaded script bundle into a map (the module map, emptied first,
  // for a game module), then unloads the bundle with its assets. An asset outside the bundle's
  // folder is skipped with a warning.
  void AddSearchBundle(const std::string& name, engine::AssetBundle* bundle, bool isGameModule);

  // Bundle mode: the common map first, then the module map (isModulePath tells which; it
  // stays true on a miss). File mode: the file the search paths give.
  std::optional<std::string> ReadFile(const std::string& fileName, bool& isModulePath) override;
  std::string FindFileError(const std::string& fileName) override;

  // File mode's folder list; paths are kept with a trailing "/". False when already present.
  bool AddSearchPath(std::string path, bool front);
  void RemoveSearchPath(std::string path);
  // The first search path holding `fileName`, joined; "" when none does or PathGuard
  // refuses the name (absolute, "..", NUL, ...).
  std::string GetFullPathFileName(const std::string& fileName) const;
  // Empties the search paths and both maps.
  void Dispose();

  bool beZip = true;
  const ScriptMap& zipMap() const { return zipMap_; }
  const ScriptMap& moduleZipMap() const { return moduleZipMap_; }
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

 protected:
  static void SetInstance(LuaFileUtils* utils) { instance_ = utils; }

 private:
  static inline LuaFileUtils* instance_ = nullptr;
  std::vector<std::string> searchPaths_;
  ScriptMap zipMap_;
  ScriptMap moduleZipMap_;
};

}  // namespace hostcore
