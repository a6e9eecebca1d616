#include "engine/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include "engine/Application.h"
#include "engine/Log.h"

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

// ---- a small JSON codec for one flat object of strings and numbers ----

void AppendEscaped(std::string& out, std::string_view s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

std::string FormatFloat(float f) {
  if (!std::isfinite(f)) f = 0;  // JSON has no infinities
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
  std::string s = buf;
  // A float must read back as a float, so it always carries a point or an exponent.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

std::string Encode(const Map& values) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : values) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    AppendEscaped(out, key);
    out += ": ";
    if (auto* s = std::get_if<std::string>(&value)) AppendEscaped(out, *s);
    else if (auto* i = std::get_if<int>(&value)) out += std::to_string(*i);
    else out += FormatFloat(std::get<float>(value));
  }
  out += first ? "}\n" : "\n}\n";
  return out;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  std::optional<Map> Object() {
    Map out;
    Skip();
    if (!Eat('{')) return std::nullopt;
    Skip();
    if (Eat('}')) return End(std::move(out));
    for (;;) {
      Skip();
      auto key = String();
      Skip();
      if (!key || !Eat(':')) return std::nullopt;
      Skip();
      auto value = ParseValue();
      if (!value) return std::nullopt;
      out[*key] = std::move(*value);
      Skip();
      if (Eat('}')) return End(std::move(out));
      if (!Eat(',')) return std::nullopt;
    }
  }

 private:
  std::optional<Map> End(Map m) {
    Skip();
    return pos_ == s_.size() ? std::optional<Map>(std::move(m)) : std::nullopt;
  }
  void Skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
  }
  bool Eat(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  std::optional<Value> ParseValue() {
    if (pos_ < s_.size() && s_[pos_] == '"') {
      auto str = String();
      if (!str) return std::nullopt;
      return Value(std::move(*str));
    }
    return Number();
  }

  std::optional<Value> Number() {
    std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != '\0' && std::strchr("+-0123456789.eE", s_[pos_])) ++pos_;
    std::string tok(s_.substr(start, pos_ - start));
    if (tok.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    if (tok.find_first_of(".eE") == std::string::npos) {
      long long v = std::strtoll(tok.c_str(), &end, 10);
      if (*end || errno || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
      return Value(static_cast<int>(v));
    }
    float f = std::strtof(tok.c_str(), &end);
    if (*end || errno == ERANGE) return std::nullopt;
    return Value(f);
  }

  std::optional<unsigned> Hex4() {
    if (s_.size() - pos_ < 4) return std::nullopt;
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else return std::nullopt;
    }
    return v;
  }

  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::optional<std::string> String() {
    if (!Eat('"')) return std::nullopt;
    std::string out;
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return std::nullopt;
      char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          auto cp = Hex4();
          if (!cp) return std::nullopt;
          if (*cp >= 0xD800 && *cp < 0xDC00) {  // a surrogate pair makes one code point
            if (!Eat('\\') || !Eat('u')) return std::nullopt;
            auto lo = Hex4();
            if (!lo || *lo < 0xDC00 || *lo >= 0xE000) return std::nullopt;
            *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*lo - 0xDC00);
          } else if (*cp >= 0xDC00 && *cp < 0xE000) {
            return std::nullopt;
          }
          AppendUtf8(out, *cp);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

void Load() {
  State& s = state();
  if (s.loaded) return;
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
  if (auto m = Reader(text.str()).Object()) {
    s.values = std::move(*m);
  } else {
    Log::Warning("Prefs: " + path + " is not a valid preferences file; starting empty");
  }
}

template <class T>
const T* Find(std::string_view key) {
  Load();
  auto it = state().values.find(key);
  return it == state().values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Set(std::string_view key, Value v) {
  Load();
  state().values[std::string(key)] = std::move(v);
  state().dirty = true;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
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
  Load();
  if (state().values.empty()) return;
  state().values.clear();
  state().dirty = true;
}

bool Prefs::Save() {
  State& s = state();
  if (!s.dirty) return true;
  std::string path = filePath();
  std::string tmp = path + ".tmp";
  std::error_code ec;
  std::filesystem::create_directories(Application::persistentDataPath(), ec);
  // Written beside the target and renamed over it: a crash leaves the old file or the new.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Prefs: cannot write " + tmp + ": " + std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, Encode(s.values)) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error("Prefs: cannot write " + path + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  s.dirty = false;
  return true;
}

void Prefs::Reset() { state() = State{}; }

}  // namespace engine
