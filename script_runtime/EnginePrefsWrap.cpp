// Engine.Prefs: key-value preferences.

#include "engine/Prefs.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::Prefs;

std::string GetString(std::string_view key, std::optional<std::string> fallback) {
  return Prefs::GetString(key, fallback.value_or(""));
}
int GetInt(std::string_view key, std::optional<int> fallback) { return Prefs::GetInt(key, fallback.value_or(0)); }
float GetFloat(std::string_view key, std::optional<float> fallback) {
  return Prefs::GetFloat(key, fallback.value_or(0));
}

}  // namespace

void RegisterEnginePrefs(Binder& b) {
  b.BeginClass<Prefs>("Prefs")
      .Static("GetString", &GetString)
      .Static("SetString", &Prefs::SetString)
      .Static("GetInt", &GetInt)
      .Static("SetInt", &Prefs::SetInt)
      .Static("GetFloat", &GetFloat)
      .Static("SetFloat", &Prefs::SetFloat)
      .Static("HasKey", &Prefs::HasKey)
      .Static("DeleteKey", &Prefs::DeleteKey)
      .Static("DeleteAll", &Prefs::DeleteAll)
      .Static("Save", &Prefs::Save);
}

}  // namespace script
