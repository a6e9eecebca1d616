#include "startup/Settings.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/TlsTrust.h"
#include "platform/android/AndroidSDKManager.h"
#include "platform/sdk/AIHelpUtil.h"
#include "platform/sdk/BaiduUtil.h"
#include "platform/sdk/FirebaseUtil.h"
#include "script_host/LuaManager.h"
#include "startup/EncryptionFile.h"
#include "startup/Main.h"
#include "startup/TickCounter.h"
#include "startup/Util.h"
#include "startup/XXTeaFile.h"

namespace hostcore {

namespace {

// Larger whole numbers no longer read back exactly from a JSON number.
constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53

// The warnings come before the log file exists: the file takes them after its header.
void Warn(std::string_view what) {
  if (!Util::hasLog.load()) return;
  const std::string line =
      Util::FormatLogLine(TickCounter::LogNumber(), "[Warn]", "settings.json: " + std::string(what));
  engine::Log::Warning(line);
  Main::KeepForLogFile(line);
}

// A key must not be empty: an empty scrambler key would leave names in the clear.
bool ApplyAccountKey(const engine::Json& v, const std::filesystem::path&) {
  if (!v.IsString() || v.AsString().empty()) return false;
  XXTeaFile::SetKey(v.AsString());
  return true;
}

bool ApplyBundleHeaderKey(const engine::Json& v, const std::filesystem::path&) {
  if (!v.IsString() || v.AsString().empty()) return false;
  EncryptionFile::SetKey(v.AsString());
  return true;
}

bool ApplyGZipOutputLimit(const engine::Json& v, const std::filesystem::path&) {
  if (!v.IsInteger() || v.AsNumber() < 1 || v.AsNumber() > kMaxExactInteger) return false;
  Util::SetGZipOutputLimit(static_cast<std::size_t>(v.AsNumber()));
  return true;
}

bool ApplyAllowBytecode(const engine::Json& v, const std::filesystem::path&) {
  if (!v.IsBool()) return false;
  LuaManager::allowBytecode = v.AsBool();
  return true;
}

// A relative path names a file beside the settings file, wherever the player was started.
bool ApplyTlsCaFile(const engine::Json& v, const std::filesystem::path& folder) {
  if (!v.IsString() || v.AsString().empty() || v.AsString().find('\0') != std::string::npos) return false;
  engine::TlsTrust::SetCaFile((folder / v.AsString()).string());
  return true;
}

bool ApplySocialPageUrl(const engine::Json& v, const std::filesystem::path&) {
  if (!v.IsString() || v.AsString().empty()) return false;
  AndroidSDKManager::socialPageUrl = v.AsString();
  return true;
}

bool NonEmptyText(const engine::Json& v, std::string& into) {
  if (!v.IsString() || v.AsString().empty()) return false;
  into = v.AsString();
  return true;
}

bool ApplyDynamicLinkPrefix(const engine::Json& v, const std::filesystem::path&) {
  return v.IsString() && Util::CheckHttpUrl(v.AsString()) && NonEmptyText(v, FirebaseUtil::defaultLinkPrefix);
}
bool ApplySupportAppKey(const engine::Json& v, const std::filesystem::path&) { return NonEmptyText(v, AIHelpUtil::AppKey); }
bool ApplySupportDomain(const engine::Json& v, const std::filesystem::path&) { return NonEmptyText(v, AIHelpUtil::Domain); }
bool ApplySupportAppId(const engine::Json& v, const std::filesystem::path&) { return NonEmptyText(v, AIHelpUtil::AppId); }
bool ApplyMapApiKey(const engine::Json& v, const std::filesystem::path&) { return NonEmptyText(v, BaiduUtil::defaultKey); }
bool ApplyMapApiBase(const engine::Json& v, const std::filesystem::path&) {
  return v.IsString() && Util::CheckHttpUrl(v.AsString()) && NonEmptyText(v, BaiduUtil::apiBase);
}
bool ApplyMapQueryTimeout(const engine::Json& v, const std::filesystem::path&) {
  if (!v.IsNumber() || !(v.AsNumber() > 0) || v.AsNumber() > 3600) return false;
  BaiduUtil::queryTimeoutSeconds = v.AsNumber();
  return true;
}

struct Key {
  std::string_view name;
  std::string_view expected;  // for the warning: what a valid value looks like
  bool (*apply)(const engine::Json&, const std::filesystem::path& folder);
};

constexpr std::array<Key, 13> kKeys{{
    {"accountKey", "a non-empty string", &ApplyAccountKey},
    {"bundleHeaderKey", "a non-empty string", &ApplyBundleHeaderKey},
    {"gzipOutputLimit", "a whole number of bytes above 0", &ApplyGZipOutputLimit},
    {"allowBytecode", "true or false", &ApplyAllowBytecode},
    {"tlsCaFile", "a non-empty path", &ApplyTlsCaFile},
    {"socialPageUrl", "a non-empty address", &ApplySocialPageUrl},
    {"dynamicLinkPrefix", "an http or https address", &ApplyDynamicLinkPrefix},
    {"supportAppKey", "a non-empty string", &ApplySupportAppKey},
    {"supportDomain", "a non-empty string", &ApplySupportDomain},
    {"supportAppId", "a non-empty string", &ApplySupportAppId},
    {"mapApiKey", "a non-empty string", &ApplyMapApiKey},
    {"mapApiBase", "an http or https address", &ApplyMapApiBase},
    {"mapQueryTimeout", "a number of seconds above 0, at most 3600", &ApplyMapQueryTimeout},
}};

const Key* FindKey(std::string_view name) {
  for (const Key& key : kKeys)
    if (key.name == name) return &key;
  return nullptr;
}

// The file's bytes; nothing when it is absent (silently) or unusable (warned).
std::optional<std::string> ReadCapped(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  // Checked before opening: opening a pipe would block the start.
  std::ifstream in;
  if (!ec && fs::is_regular_file(status)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    Warn("cannot be read; built-in values kept");
    return std::nullopt;
  }
  // Read one byte past the cap, so a file that grew after a size check is still caught.
  std::string bytes(Settings::kMaxFileBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > Settings::kMaxFileBytes) {
    Warn("larger than " + std::to_string(Settings::kMaxFileBytes) + " bytes; built-in values kept");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

void Settings::Apply(const engine::Json& document, const std::string& folder) {
  if (!document.IsObject()) {
    Warn("not a JSON object; built-in values kept");
    return;
  }
  std::set<std::string, std::less<>> seen;
  for (const auto& [name, value] : document.members()) {
    const Key* key = FindKey(name);
    if (!key) {
      Warn("unknown key \"" + name + "\" ignored");
    } else if (!seen.insert(name).second) {
      Warn("key \"" + name + "\" repeated; ignored");
    } else if (!key->apply(value, folder)) {
      Warn("key \"" + name + "\" must be " + std::string(key->expected) + "; built-in value kept");
    }
  }
}

void Settings::Load(const std::string& folder) {
  const std::optional<std::string> text = ReadCapped(std::filesystem::path(folder) / kFileName);
  if (!text) return;
  engine::Json document;
  std::string error;
  // The parser's message names a position, never the text around it.
  if (!engine::Json::Parse(*text, document, error)) {
    Warn("not JSON (" + error + "); built-in values kept");
    return;
  }
  Apply(document, folder);
}

void Settings::Load() { Load(engine::Application::streamingAssetsPath()); }

}  // namespace hostcore
