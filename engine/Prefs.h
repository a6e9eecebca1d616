#pragma once
// Prefs: the user's key-value preferences, kept in "prefs.json" in the persistent data
// folder. Loaded on first use; written atomically (temporary file, then rename, mode 0600)
// by Save() and when the engine quits. Values are strings, integers or floats; reading a
// key as another kind answers the default. Main thread only.

#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  Prefs() = delete;

  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void SetString(std::string_view key, std::string_view value);
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float fallback = 0);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the file when something changed; answers false (and logs) on a write failure.
  static bool Save();

  // The file in use: persistentDataPath + "/prefs.json".
  static std::string filePath();

  // ---- driven by Engine ----
  // Forgets what was loaded; the next use reads the file again (e.g. after the persistent
  // path changed).
  static void Reset();
};

}  // namespace engine
