#pragma once
// The package's settings file, "settings.json" in the streaming-assets folder: one JSON object
// whose known members replace built-in values before the first scene is built.
//
//   "accountKey"       non-empty string  the account file's key text (XXTeaFile::SetKey)
//   "bundleHeaderKey"  non-empty string  the bundle name-header key (EncryptionFile::SetKey)
//   "gzipOutputLimit"  integer > 0       the gzip output cap in bytes (Util::SetGZipOutputLimit)
//   "allowBytecode"    true or false     accept precompiled script chunks (LuaManager::allowBytecode)
//   "tlsCaFile"        non-empty path    an extra CA file (PEM) trusted beside the system store
//                                        (engine::TlsTrust), relative to the settings file's folder
//   "socialPageUrl"    non-empty string  the social page's web address, to which a page id is
//                                        appended (AndroidSDKManager::OpenFacebook)
//   "dynamicLinkPrefix" http(s) address  short links' domain prefix (FirebaseUtil::defaultLinkPrefix)
//   "supportAppKey", "supportDomain", "supportAppId"
//                      non-empty strings the support account (AIHelpUtil)
//   "mapApiKey"        non-empty string  the map web API's key (BaiduUtil::defaultKey)
//   "mapApiBase"       http(s) address   the map web API's scheme and host (BaiduUtil::apiBase)
//   "mapQueryTimeout"  seconds in (0, 3600]  a whole map query (BaiduUtil::queryTimeoutSeconds)
//
// A missing file leaves every built-in value. A file that cannot be used at all (unreadable,
// too large, not JSON, not an object) is one warning and changes nothing; a member of the wrong
// type or out of range, an unknown or a repeated member is a warning naming the member, and only
// that member is skipped. Values are secrets: no line ever shows one.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class Json;
}

namespace hostcore {

class Settings {
 public:
  Settings() = delete;

  static constexpr std::string_view kFileName = "settings.json";
  // A settings file is a handful of short members; anything larger is not one.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  // Reads <folder>/settings.json and applies it. Main thread only, at start-up.
  static void Load(const std::string& folder);
  // The same on engine::Application::streamingAssetsPath(). Main thread only, at start-up.
  static void Load();
  // Applies the members of a parsed document; relative paths are taken from `folder`.
  // Main thread only, at start-up.
  static void Apply(const engine::Json& document, const std::string& folder = {});
};

}  // namespace hostcore
