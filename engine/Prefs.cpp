/*
 * Keeps the preferences in one in-memory map shared by the whole process and moves it to and from
 * a JSON file. Each read or change by key first goes through Load, which looks at the disk once
 * until Reset. Changes touch the map alone and mark it dirty; Save then encodes the whole map and
 * replaces the file.
 */
#include "engine/Prefs.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ReplaceFile.h"

namespace engine {

namespace {

using Value = std::variant<std::string, int, float>;
using Map = std::map<std::string, Value, std::less<>>;

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;  // a preferences file is small

struct State {
  Map values;
  bool loaded = false;
  bool dirty = false;
};

State& state() {
  static State s;
  return s;
}

// The file is one flat JSON object; integers and floats stay apart by their number kind.
Json ToJson(const Value& value) {
  if (auto* s = std::get_if<std::string>(&value)) return Json(*s);
  if (auto* i = std::get_if<int>(&value)) return Json(*i);
  float f = std::get<float>(value);
  return Json(std::isfinite(f) ? static_cast<double>(f) : 0.0);  // JSON has no infinities
}

std::string Encode(const Map& values) {
  Json doc = Json::Object();
  for (const auto& [key, value] : values) doc.Append(key, ToJson(value));
  return doc.Dump() + "\n";
}

// A value Prefs can hold, or nothing: other types and numbers out of range spoil the file.
std::optional<Value> FromJson(const Json& j) {
  if (j.IsString()) return Value(j.AsString());
  if (!j.IsNumber()) return std::nullopt;
  double d = j.AsNumber();
  if (j.IsInteger()) {
    // Tested before the cast, since converting an out-of-range double to int is undefined:
    // 3000000000 is refused here, and Decode then refuses the whole file.
    if (d < INT32_MIN || d > INT32_MAX) return std::nullopt;
    return Value(static_cast<int>(d));
  }
  // Tiny values (subnormal floats among them, which SetFloat stores) round toward 0.
  if (std::fabs(d) > FLT_MAX) return std::nullopt;
  return Value(static_cast<float>(d));
}

std::optional<Map> Decode(std::string_view text) {
  Json doc;
  std::string error;
  if (!Json::Parse(text, doc, error) || !doc.IsObject()) return std::nullopt;
  Map out;
  for (const auto& [key, j] : doc.members()) {
    auto value = FromJson(j);
    if (!value) return std::nullopt;
    out[key] = std::move(*value);  // a repeated key: the last one counts
  }
  return out;
}

void Load() {
  State& s = state();
  if (s.loaded) return;
  // Set before the read, so a missing or refused file is not tried again on each call. dirty stays
  // false on those paths, so the file is left as it is until something changes and Save runs.
  s.loaded = true;
  s.values.clear();
  std::string path = Prefs::filePath();
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return;  // no file yet
  if (size > kMaxFileBytes) {
    Log::Warning("Prefs: " + path + " is too large; starting empty");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (auto m = Decode(text.str())) {
    s.values = std::move(*m);
  } else {
    Log::Warning("Prefs: " + path + " is not a valid preferences file; starting empty");
  }
}

// Null both for an absent key and for a value of another kind, with no conversion: after
// SetInt(key, 3), GetFloat(key) gives the fallback. The pointer leads into the map, so the getters
// copy from it at once.
template <class T>
const T* Find(std::string_view key) {
  Load();
  auto it = state().values.find(key);
  return it == state().values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Set(std::string_view key, Value v) {
  // Must come first: Load clears the map, so a value stored before it would be lost at the next
  // read.
  Load();
  state().values[std::string(key)] = std::move(v);
  state().dirty = true;
}

}  // namespace

std::string Prefs::filePath() { return Application::persistentDataPath() + "/prefs.json"; }

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
  const auto* v = Find<std::string>(key);
  return v ? *v : std::string(fallback);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

int Prefs::GetInt(std::string_view key, int fallback) {
  const auto* v = Find<int>(key);
  return v ? *v : fallback;
}
void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }

float Prefs::GetFloat(std::string_view key, float fallback) {
  const auto* v = Find<float>(key);
  return v ? *v : fallback;
}
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }

bool Prefs::HasKey(std::string_view key) {
  Load();
  return state().values.find(key) != state().values.end();
}

void Prefs::DeleteKey(std::string_view key) {
  Load();
  auto it = state().values.find(key);
  if (it == state().values.end()) return;
  state().values.erase(it);
  state().dirty = true;
}

void Prefs::DeleteAll() {
  // Without this an unread map would look empty, the early return would be taken and the file's
  // values would come back later.
  Load();
  if (state().values.empty()) return;
  state().values.clear();
  state().dirty = true;
}

bool Prefs::Save() {
  State& s = state();
  if (!s.dirty) return true;
  std::string path = filePath();
  std::error_code ec;
  std::filesystem::create_directories(Application::persistentDataPath(), ec);
  const std::string text = Encode(s.values);
  std::string error;
  // On failure dirty stays set, so the next Save tries again.
  if (!ReplaceFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error)) {
    Log::Error("Prefs: cannot write " + path + ": " + error);
    return false;
  }
  s.dirty = false;
  return true;
}

// Unsaved changes are dropped too, so a caller that wants them kept must Save first.
void Prefs::Reset() { state() = State{}; }

}  // namespace engine
