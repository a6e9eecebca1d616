/*
 * Finds script text by name, either in two in-memory maps filled from bundles or on disk through
 * an ordered folder list; beZip picks the mode. AddSearchBundle files each script under the key
 * ScriptKey derives, and ReadFile lowercases the requested name before the map lookup, so a key
 * with capitals would never be found. In file mode GetFullPathFileName checks the name first and
 * then walks searchPaths_ in order.
 */
#include "script_host/LuaFileUtils.h"

#include <algorithm>
#include <filesystem>

#include "engine/Ascii.h"
#include "engine/AssetBundle.h"
#include "engine/ReadFile.h"
#include "engine/TextAsset.h"
#include "startup/AppConst.h"
#include "startup/PathGuard.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

namespace fs = std::filesystem;

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that itself contains `from`
  // cannot loop forever.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool IsRooted(const std::string& name) { return !name.empty() && (name[0] == '/' || fs::path(name).is_absolute()); }

}  // namespace

LuaFileUtils::~LuaFileUtils() {
  // If another utility has been installed since, its pointer must survive this destructor.
  if (instance_ == this) instance_ = nullptr;
}

std::optional<std::string> LuaFileUtils::ScriptKey(std::string_view assetPath, std::string_view name) {
  // The slashes on both sides make this match a whole folder name: for "Lua",
  // "assets/lua/ui/main.bytes" gives "ui/main.lua", while "assets/luax/main.bytes" gives nothing.
  // The first such folder in the path counts.
  const std::string search = "/" + engine::AsciiLower(name) + "/";
  const std::size_t at = engine::AsciiLower(assetPath).find(search);
  if (at == std::string::npos) return std::nullopt;
  std::string key(assetPath.substr(at + search.size()));
  ReplaceAll(key, ".bytes", ".lua");
  return key;
}

void LuaFileUtils::AddSearchBundle(const std::string& name, engine::AssetBundle* bundle, bool isGameModule) {
  // Emptied before the null check, so a game module without a bundle still drops the previous
  // module's scripts.
  if (isGameModule) moduleZipMap_.clear();
  if (!bundle) return;
  ScriptMap& target = isGameModule ? moduleZipMap_ : zipMap_;
  for (const std::string& path : bundle->GetAllAssetNames()) {
    std::optional<std::string> key = ScriptKey(path, name);
    if (!key) {
      Util::LogWarning("LuaLoader: " + path + " is not below /" + name + "/, skipped");
      continue;
    }
    engine::TextAsset* text = bundle->LoadAsset<engine::TextAsset>(path);
    if (!text) continue;
    const auto& bytes = text->bytes();
    // A key that is already in the map is overwritten, so the bundle added last wins. The text
    // must be copied here because Unload(true) below takes the assets with it.
    target[*key] = std::string(bytes.begin(), bytes.end());
  }
  bundle->Unload(true);
}

std::optional<std::string> LuaFileUtils::ReadFile(const std::string& fileName, bool& isModulePath) {
  if (beZip) {
    const std::string key = engine::AsciiLower(fileName);
    isModulePath = false;
    if (auto it = zipMap_.find(key); it != zipMap_.end()) return it->second;
    isModulePath = true;
    if (auto it = moduleZipMap_.find(key); it != moduleZipMap_.end()) return it->second;
    return std::nullopt;
  }
  // Only the module test ignores case: the file system does not.
  const std::string full = GetFullPathFileName(fileName);
  isModulePath = !full.empty() && engine::AsciiLower(full).find(engine::AsciiLower(AppConst::GamePath())) != std::string::npos;
  if (full.empty()) return std::nullopt;
  return engine::ReadWholeFile(full);
}

std::string LuaFileUtils::FindFileError(const std::string& fileName) {
  if (IsRooted(fileName)) return fileName;
  std::string name = fileName;
  if (name.ends_with(".lua")) name.resize(name.size() - 4);
  std::string text;
  for (const std::string& path : searchPaths_) text += "\n\tno file '" + path + "'";
  ReplaceAll(text, "?", name);
  if (beZip) {
    const std::size_t slash = name.rfind('/');
    // The reported bundle name follows the script's folder: "ui/shop/main" is reported as main.lua
    // in lua_ui_shop.engine3d, and plain "main" as main.lua in lua.engine3d.
    if (slash != std::string::npos && slash > 0) {
      std::string folder = name.substr(0, slash);
      std::replace(folder.begin(), folder.end(), '/', '_');
      text += "\n\tno file '" + name.substr(slash + 1) + ".lua' in lua_" + folder + ".engine3d";
    } else {
      text += "\n\tno file '" + name + ".lua' in lua.engine3d";
    }
  }
  return text;
}

bool LuaFileUtils::AddSearchPath(std::string path, bool front) {
  path = WithSlash(std::move(path));
  // The comparison runs after the slash is added, so "Lua" and "Lua/" count as the same folder.
  if (std::find(searchPaths_.begin(), searchPaths_.end(), path) != searchPaths_.end()) return false;
  if (front) searchPaths_.insert(searchPaths_.begin(), path);
  else searchPaths_.push_back(path);
  return true;
}

void LuaFileUtils::RemoveSearchPath(std::string path) {
  path = WithSlash(std::move(path));
  searchPaths_.erase(std::remove(searchPaths_.begin(), searchPaths_.end(), path), searchPaths_.end());
}

std::string LuaFileUtils::GetFullPathFileName(const std::string& fileName) const {
  if (fileName.empty()) return "";
  // Script names come from scripts: the one joining rule keeps them inside the search folders.
  const std::optional<std::string> name = PathGuard::Join("", fileName, "LuaLoader");
  if (!name) return "";
  for (const std::string& folder : searchPaths_) {
    const std::string full = folder + *name;  // search paths end in "/"
    if (Util::HasFile(full)) return full;
  }
  return "";
}

void LuaFileUtils::Dispose() {
  searchPaths_.clear();
  zipMap_.clear();
  moduleZipMap_.clear();
}

}  // namespace hostcore
