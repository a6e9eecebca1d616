#include "platform/sdk/BuglyAgent.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "device/Java.h"
#include "engine/Ascii.h"
#include "engine/StackText.h"
#include "engine/Uncaught.h"
#include "engine/Version.h"

namespace hostcore {

namespace {

using Severity = BuglyAgent::LogSeverity;
using device::JavaArgs;
using device::JavaValue;

constexpr const char* kSdkPackage = "com.tencent.bugly";
constexpr const char* kEngineVersionKey = "EngineVersion";
constexpr uint32_t kMatchLimit = 200000;

// Written only during the start on the main thread, read by the hooks anywhere.
std::atomic<bool> g_started{false};
std::atomic<bool> g_debugMode{false};
std::atomic<bool> g_autoQuit{false};
std::atomic<bool> g_uncaughtOnce{false};
std::atomic<int> g_autoReportLevel{int(Severity::LogError)};

struct State {
  std::mutex mutex;
  std::string projectName = "unkonw";
  std::vector<std::string> exclusions;
  std::string channel, version, user;
  std::int64_t delay = 0;
  std::vector<BuglyAgent::LogCallback> listeners;
  std::shared_ptr<device::JavaClass> agentClass;
  bool gameTypeSent = false;
  bool packageSent = false;
  engine::Log::Token logToken = 0;
  engine::Uncaught::Token uncaughtToken = 0;
};
State& S() {
  static State s;
  return s;
}

// Set while this thread reports: what the report itself causes is not classified again.
thread_local bool t_reporting = false;
struct ReportingGuard {
  bool entered;
  ReportingGuard() : entered(!t_reporting) { t_reporting = true; }
  ~ReportingGuard() {
    if (entered) t_reporting = false;
  }
};

// The agent class, made on first use (sending the game type), then the package name once.
void CallAgent(const char* method, JavaArgs args) {
  std::shared_ptr<device::JavaClass> cls;
  bool sendType = false, sendPackage = false;
  {
    std::lock_guard lock(S().mutex);
    try {
      if (!S().agentClass) S().agentClass = device::JavaClass::Find(BuglyAgent::GAME_AGENT_CLASS);
    } catch (...) {
      return;  // no agent class: nothing to tell
    }
    cls = S().agentClass;
    sendType = !std::exchange(S().gameTypeSent, true);
    sendPackage = !std::exchange(S().packageSent, true);
  }
  try {
    if (sendType) cls->CallStatic("setGameType", {std::int32_t(BuglyAgent::kGameType)}, JavaValue::Kind::None);
  } catch (...) {
  }
  try {
    if (sendPackage) cls->CallStatic("setSdkPackageName", {kSdkPackage}, JavaValue::Kind::None);
  } catch (...) {
  }
  try {
    cls->CallStatic(method, args, JavaValue::Kind::None);
  } catch (...) {
    // The crash reporter never becomes a crash of its own.
  }
}

void DebugLine(const std::string& tag, const std::string& text) {
  if (g_debugMode.load()) engine::Log::Info("[BuglyAgent] <Debug> - " + tag + " : " + text);
}

void Record(Severity severity, const std::string& text) {
  if (severity <= Severity::LogInfo) DebugLine("Record", text);
  CallAgent("printLog", {"<" + std::string(BuglyAgent::SeverityName(severity)) + "> - " + text});
}

std::string_view Trim(std::string_view s) { return engine::AsciiTrim(s); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// One pass into a new string: replacing in place would move the tail once per hit.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t begin = 0, pos;
  while ((pos = s.find(from, begin)) != std::string_view::npos) {
    out.append(s, begin, pos - begin);
    out.append(to);
    begin = pos + from.size();
  }
  out.append(s, begin, std::string_view::npos);
  return out;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Whether `text` stands at `p`.
bool HasAt(const char* p, const char* end, std::string_view text) {
  return std::size_t(end - p) >= text.size() && std::memcmp(p, text.data(), text.size()) == 0;
}
// The same, ASCII letters of `p` lower-cased (so positions are those of the original).
bool HasLowerAt(const char* p, const char* end, std::string_view lower) {
  if (std::size_t(end - p) < lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    const char c = p[i] >= 'A' && p[i] <= 'Z' ? char(p[i] - 'A' + 'a') : p[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// The texts below are found sixteen bytes at a time: a block gives one bit per byte that may
// start a wanted text (checked whole afterwards), reading 18 bytes from where it starts.
constexpr std::size_t kBlock = 16;
constexpr std::size_t kBlockRead = kBlock + 2;

// `p` itself when 18 bytes can be read there, else the rest copied into `spare`, zero-padded.
const char* Readable(const char* p, const char* end, char (&spare)[kBlockRead]) {
  if (std::size_t(end - p) >= kBlockRead) return p;
  std::memset(spare, 0, sizeof spare);
  std::memcpy(spare, p, std::size_t(end - p));
  return spare;
}

constexpr std::string_view kFrameSplit = " at ";
constexpr std::string_view kNoFile = "in <filename unknown>:0";
constexpr std::string_view kNoOffset = "[0x00000]";

#if defined(__SSE2__)
__m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
__m128i Eq(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
std::uint32_t Bits(__m128i v) { return std::uint32_t(_mm_movemask_epi8(v)); }

// Bytes that start " at", "in " or "[0x"; the block is also copied to `out` as it is.
std::uint32_t FrameHits(const char* p, char* out) {
  const __m128i v0 = Load(p), v1 = Load(p + 1), v2 = Load(p + 2);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v0);
  const __m128i at = _mm_and_si128(_mm_and_si128(Eq(v0, ' '), Eq(v1, 'a')), Eq(v2, 't'));
  const __m128i in = _mm_and_si128(_mm_and_si128(Eq(v0, 'i'), Eq(v1, 'n')), Eq(v2, ' '));
  const __m128i offset = _mm_and_si128(_mm_and_si128(Eq(v0, '['), Eq(v1, '0')), Eq(v2, 'x'));
  return Bits(_mm_or_si128(_mm_or_si128(at, in), offset));
}

// Line feeds, and bytes that start "..", "(at" or "/as" (letters of either case); the block
// is copied to `out` with every ':' made '.'.
std::uint32_t LineHits(const char* p, char* out, std::uint32_t& feeds) {
  const __m128i v0 = Load(p), v1 = Load(p + 1), v2 = Load(p + 2);
  const __m128i case1 = _mm_or_si128(v1, _mm_set1_epi8(0x20)), case2 = _mm_or_si128(v2, _mm_set1_epi8(0x20));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_xor_si128(v0, _mm_and_si128(Eq(v0, ':'), _mm_set1_epi8(':' ^ '.'))));
  feeds = Bits(Eq(v0, '\n'));
  const __m128i ctor = _mm_and_si128(Eq(v0, '.'), Eq(v1, '.'));
  const __m128i at = _mm_and_si128(Eq(v0, '('), Eq(case2, 't'));
  const __m128i assets = _mm_and_si128(Eq(v0, '/'), Eq(case2, 's'));
  return Bits(_mm_or_si128(ctor, _mm_and_si128(_mm_or_si128(at, assets), Eq(case1, 'a'))));
}
#else
std::uint32_t FrameHits(const char* p, char* out) {
  std::memcpy(out, p, kBlock);
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const char a = p[i], b = p[i + 1], c = p[i + 2];
    if ((a == ' ' && b == 'a' && c == 't') || (a == 'i' && b == 'n' && c == ' ') || (a == '[' && b == '0' && c == 'x'))
      bits |= 1u << i;
  }
  return bits;
}

std::uint32_t LineHits(const char* p, char* out, std::uint32_t& feeds) {
  std::uint32_t bits = 0;
  feeds = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const char a = p[i], b = char(p[i + 1] | 0x20), c = char(p[i + 2] | 0x20);
    out[i] = a == ':' ? '.' : a;
    if (a == '\n') feeds |= 1u << i;
    if ((a == '.' && p[i + 1] == '.') || (b == 'a' && ((a == '(' && c == 't') || (a == '/' && c == 's'))))
      bits |= 1u << i;
  }
  return bits;
}
#endif

std::uint32_t Ctz(std::uint32_t bits) { return std::uint32_t(__builtin_ctz(bits)); }
// The bits of the first n bytes.
std::uint32_t Below(std::size_t n) { return n >= 32 ? ~0u : (1u << n) - 1; }

// The frame lines of an "Unhandled Exception" detail: every " at " a line break, the two
// noise texts dropped, trimmed, appended to `out`. Equal to dropping the offsets from the
// text with the breaks made and the file texts dropped, done as three passes; one pass does
// it unless dropping a file text joins the ends of an offset text, when the passes are run.
void AppendFrames(std::string_view rest, std::string& out) {
  const std::size_t base = out.size();
  out.resize(base + rest.size() + kBlock);  // every rewrite shortens: the block copy's room
  char* const first = out.data() + base;
  char* o = first;
  const char* p = rest.data();
  const char* const end = p + rest.size();
  char spare[kBlockRead];
  bool joined = false;
  while (p < end && !joined) {
    std::uint32_t hits = FrameHits(Readable(p, end, spare), o) & Below(std::size_t(end - p));
    if (hits == 0) {
      const std::size_t n = std::min<std::size_t>(kBlock, std::size_t(end - p));
      o += n;
      p += n;
      continue;
    }
    const std::uint32_t k = Ctz(hits);
    o += k;
    p += k;
    if (HasAt(p, end, kFrameSplit)) {
      *o++ = '\n';
      p += kFrameSplit.size();
    } else if (HasAt(p, end, kNoFile)) {
      // An offset text's '[' just before may meet its end just after.
      for (const char* q = o - std::min<std::size_t>(std::size_t(o - first), kNoOffset.size() - 1); q < o; ++q)
        joined = joined || *q == '[';
      p += kNoFile.size();
    } else if (HasAt(p, end, kNoOffset)) {
      p += kNoOffset.size();
    } else {
      *o++ = *p++;
    }
  }
  if (joined) {
    const std::string passes =
        ReplaceAll(ReplaceAll(ReplaceAll(rest, kFrameSplit, "\n"), kNoFile, ""), kNoOffset, "");
    out.resize(base);
    out += Trim(passes);
    return;
  }
  const std::string_view made = Trim(std::string_view(first, std::size_t(o - first)));
  if (!made.empty() && made.data() != first) std::memmove(first, made.data(), made.size());
  out.resize(base + made.size());
}

// A compiled pattern with two named groups; dot matches line breaks. Matching is thread-safe:
// each thread matches into match data of its own, made once.
class Pattern {
 public:
  Pattern(const char* source, const char* group1, const char* group2) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, PCRE2_DOTALL, &error, &offset,
                          nullptr);
    context_ = pcre2_match_context_create(nullptr);
    if (context_) pcre2_set_match_limit(context_, kMatchLimit);
    if (code_) {
      groups_[0] = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(group1));
      groups_[1] = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(group2));
    }
  }
  ~Pattern() {
    pcre2_match_context_free(context_);
    pcre2_code_free(code_);
  }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // The two groups' texts (views into `subject`); nothing on no match, an error or the match limit.
  std::optional<std::array<std::string_view, 2>> Match(std::string_view subject) const {
    pcre2_match_data* md = ThreadMatchData();
    if (!code_ || !md) return std::nullopt;
    const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, md,
                               context_);
    if (rc <= 0) return std::nullopt;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    std::array<std::string_view, 2> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const int n = groups_[i];
      if (n > 0 && n < rc && ov[2 * n] != PCRE2_UNSET) out[i] = subject.substr(ov[2 * n], ov[2 * n + 1] - ov[2 * n]);
    }
    return out;
  }

 private:
  static constexpr std::uint32_t kPairs = 3;  // the whole match and two groups

  static pcre2_match_data* ThreadMatchData() {
    thread_local const std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> md(
        pcre2_match_data_create(kPairs, nullptr), &pcre2_match_data_free);
    return md.get();
  }

  pcre2_code* code_ = nullptr;
  pcre2_match_context* context_ = nullptr;
  int groups_[2] = {0, 0};
};

const Pattern& ExceptionPattern() {
  static const Pattern p("^(?<errorType>\\S+):\\s*(?<errorMessage>.*)", "errorType", "errorMessage");
  return p;
}
const Pattern& UnhandledPattern() {
  static const Pattern p("^Unhandled\\s+Exception:\\s*(?<exceptionName>\\S+):\\s*(?<exceptionDetail>.*)",
                         "exceptionName", "exceptionDetail");
  return p;
}

std::optional<Severity> SeverityOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return Severity::LogError;
    case engine::LogLevel::Warning: return Severity::LogWarning;
    case engine::LogLevel::Info: return Severity::LogDebug;
    case engine::LogLevel::Exception: return Severity::LogException;
  }
  return std::nullopt;
}

void Report(bool uncaught, const std::string& name, const std::string& reason, std::string stack) {
  if (name.empty()) return;
  std::string project;
  {
    std::lock_guard lock(S().mutex);
    const auto& ex = S().exclusions;
    if (std::find(ex.begin(), ex.end(), name) != ex.end()) return;
    project = S().projectName;
  }
  if (stack.empty()) {
    stack = engine::CurrentStackText();
    if (stack.empty()) stack = "Empty";
    else stack = BuglyAgent::CleanStack(stack);
  } else {
    try {
      stack = BuglyAgent::CleanStack(stack);
    } catch (...) {
      Record(Severity::LogWarning, "Error to parse the stack trace");
    }
  }
  stack = project + "\n" + stack;
  Record(Severity::LogError, "ReportException: " + name + " " + reason + "\n*********\n" + stack + "\n*********");
  const bool quit = uncaught && g_autoQuit.load();
  g_uncaughtOnce.store(quit);
  CallAgent("postException", {std::int32_t(BuglyAgent::kReportType), name, reason, stack, quit});
}

void ClassifyAndReport(Severity severity, const std::string& name, const std::string& message,
                       const std::string& stack, bool uncaught) {
  if (!g_started.load()) {
    DebugLine("HandleException", "It has not been initialized.");
    return;
  }
  if (severity == Severity::Log) return;
  if (uncaught && int(severity) < g_autoReportLevel.load()) {
    DebugLine("HandleException", "Not report exception for level " + std::string(BuglyAgent::SeverityName(severity)));
    return;
  }
  BuglyAgent::Classified c;
  try {
    c = BuglyAgent::Classify(severity, message, stack);
  } catch (...) {
    c = {"", "", stack};
  }
  if (c.reason.empty()) c.reason = message;
  std::string reported = name;
  if (reported.empty()) reported = c.type;
  if (reported.empty()) reported = std::string(engine::kEngineShortName) + BuglyAgent::SeverityName(severity);
  Report(uncaught, reported, c.reason, c.stack);
}

void InstallHooks() {
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    if (!s.logToken) s.logToken = engine::Log::Subscribe(&BuglyAgent::OnLogLine);
    if (!s.uncaughtToken) s.uncaughtToken = engine::Uncaught::Subscribe(&BuglyAgent::OnUncaught);
  }
  g_started.store(true);
  CallAgent("setSdkConfig", {kEngineVersionKey, engine::kEngineVersion});
}

}  // namespace

const char* BuglyAgent::SeverityName(LogSeverity s) {
  switch (s) {
    case LogSeverity::Log: return "Log";
    case LogSeverity::LogDebug: return "LogDebug";
    case LogSeverity::LogInfo: return "LogInfo";
    case LogSeverity::LogWarning: return "LogWarning";
    case LogSeverity::LogAssert: return "LogAssert";
    case LogSeverity::LogError: return "LogError";
    case LogSeverity::LogException: return "LogException";
  }
  return "Log";
}

void BuglyAgent::ConfigDebugMode(bool enable) {
  g_debugMode.store(enable);
  CallAgent("setLogEnable", {enable});
}

void BuglyAgent::RegisterLogCallback(LogCallback handler) {
  if (!handler) return;
  std::lock_guard lock(S().mutex);
  S().listeners.push_back(std::move(handler));
}

void BuglyAgent::ConfigDefault(const std::string& channel, const std::string& version, const std::string& user,
                               std::int64_t delay) {
  std::lock_guard lock(S().mutex);
  S().channel = channel;
  S().version = version;
  S().user = user;
  S().delay = delay;
}

void BuglyAgent::InitWithAppId(const std::string& appId) {
  if (g_started.load() || appId.empty()) return;
  JavaArgs args;
  {
    std::lock_guard lock(S().mutex);
    args = {appId, S().channel, S().version, S().user, JavaValue::Long(S().delay)};
  }
  CallAgent("initCrashReport", std::move(args));
  g_started.store(true);
  InstallHooks();
}

void BuglyAgent::EnableExceptionHandler() {
  if (!g_started.load()) InstallHooks();
}

void BuglyAgent::SetExIncludeException(const std::vector<std::string>& list) {
  if (!g_started.load()) return;
  std::lock_guard lock(S().mutex);
  S().exclusions = list;
}

void BuglyAgent::SetGameProjectName(const std::string& gameProjectName) {
  if (!g_started.load()) return;
  std::lock_guard lock(S().mutex);
  S().projectName = gameProjectName;
}

void BuglyAgent::SetUserId(const std::string& userId) {
  if (g_started.load()) CallAgent("setUserId", {userId});
}

void BuglyAgent::SetScene(int sceneId) {
  if (g_started.load()) CallAgent("setUserSceneTag", {std::int32_t(sceneId)});
}

void BuglyAgent::ReportException(const std::string& name, const std::string& message, const std::string& stackTrace) {
  ReportingGuard guard;
  if (!guard.entered) return;
  ClassifyAndReport(Severity::LogException, name, message, stackTrace, false);
}

bool BuglyAgent::IsInitialized() { return g_started.load(); }

std::string BuglyAgent::GameProjectName() {
  std::lock_guard lock(S().mutex);
  return S().projectName;
}

void BuglyAgent::SetAutoQuitApplicationAfterReport(bool on) { g_autoQuit.store(on); }

BuglyAgent::Classified BuglyAgent::Classify(LogSeverity severity, const std::string& message, const std::string& stack) {
  Classified c{"", "", stack};
  if (message.empty()) return c;
  if (severity == LogSeverity::LogException) {
    if (message.find("Exception") == std::string::npos) return c;
    if (const auto g = ExceptionPattern().Match(message)) {
      c.type = Trim((*g)[0]);
      c.reason = Trim((*g)[1]);
    }
  } else if (severity == LogSeverity::LogError) {
    if (!StartsWith(message, "Unhandled Exception:")) return c;
    const auto g = UnhandledPattern().Match(message);
    if (!g) return c;
    const std::string_view name = Trim((*g)[0]);
    const std::string_view detail = Trim((*g)[1]);
    const std::size_t dot = name.rfind('.');
    c.type = dot == std::string_view::npos || dot == 0 ? name : name.substr(dot + 1);
    const std::size_t at = detail.find(kFrameSplit);
    if (at != std::string_view::npos && at > 0) {
      c.reason = detail.substr(0, at);
      c.stack += '\n';
      AppendFrames(detail.substr(at + kFrameSplit.size()), c.stack);
    } else {
      c.reason = detail;
    }
    constexpr std::string_view kTraceback = "stack traceback:";
    if (c.type == "LuaScriptException" && detail.find(".lua") != std::string_view::npos) {
      const std::size_t traceback = detail.find(kTraceback);
      if (traceback != std::string_view::npos && traceback > 0) {
        c.reason = detail.substr(0, traceback);
        const std::string rest = ReplaceAll(detail.substr(traceback + kTraceback.size()), " [", " \n[");
        c.stack += '\n';
        c.stack += Trim(rest);
      }
    }
  }
  return c;
}

// Line by line, each trimmed: noise lines dropped, every ':' made '.', and a line holding
// "(at" and "/assets/" (either case) cut to what comes before the first and "(at " with the
// path from the second. One pass: each block is copied with its colons replaced while it is
// searched, and a line's end takes back what does not belong to it.
std::string BuglyAgent::CleanStack(const std::string& stack) {
  constexpr std::string_view kAt = "(at", kAssets = "/assets/", kCtor = "..ctor";
  const char* const begin = stack.data();
  const char* const end = begin + stack.size();
  // Room for every line as it stands, its line feed (the last may lack one) and a block copy;
  // only a cut line can need more, and it makes room itself.
  std::string out(stack.size() + 1 + kBlock, '\0');
  std::size_t o = 0;
  char spare[kBlockRead];
  const char* line = begin;
  while (true) {
    const char* p = line;
    while (p < end && *p != '\n' && IsSpace(*p)) ++p;
    const char* const start = p;
    const bool noise = p < end && (*p == 'S' || *p == 'B') &&
                       (HasAt(p, end, "System.Collections.Generic.") || HasAt(p, end, "ShimEnumerator") ||
                        HasAt(p, end, "Bugly"));
    std::size_t at = std::string_view::npos, assets = std::string_view::npos;
    bool ctor = false;
    // To the line's end (or the text's), copying into out at o.
    while (p < end) {
      std::uint32_t feeds = 0;
      std::uint32_t hits = LineHits(Readable(p, end, spare), &out[o + std::size_t(p - start)], feeds);
      const std::size_t valid = std::min<std::size_t>(kBlock, std::size_t(end - p));
      const std::size_t stop = feeds & Below(valid) ? Ctz(feeds) : valid;
      for (hits &= Below(stop); hits != 0; hits &= hits - 1) {
        const char* q = p + Ctz(hits);
        if (*q == '.') ctor = ctor || HasAt(q, end, kCtor);
        else if (*q == '(') at = at == std::string_view::npos && HasLowerAt(q, end, kAt) ? std::size_t(q - start) : at;
        else assets = assets == std::string_view::npos && HasLowerAt(q, end, kAssets) ? std::size_t(q - start) : assets;
      }
      p += stop;
      if (stop < kBlock) break;
    }
    const char* last = p;
    while (last > start && IsSpace(last[-1])) --last;
    const std::size_t length = std::size_t(last - start);
    if (length > 0 && !noise && !ctor) {
      if (at != std::string_view::npos && at > 0 && assets != std::string_view::npos && assets > 0) {
        const std::size_t tail = length - assets;
        const std::size_t need = o + at + 4 + tail + 1 + std::size_t(end - p) + 1 + kBlock;
        if (out.size() < need) out.resize(need);
        o += at;
        std::memcpy(&out[o], "(at ", 4);
        o += 4;
        std::memcpy(&out[o], start + assets, tail);
        o += tail;
      } else {
        o += length;
      }
      out[o++] = '\n';
    }
    if (p >= end) break;
    line = p + 1;
  }
  out.resize(o);
  return out;
}

void BuglyAgent::OnLogLine(engine::LogLevel level, std::string_view text) {
  if (t_reporting) return;
  const std::string line(text);
  std::vector<LogCallback> listeners;
  {
    std::lock_guard lock(S().mutex);
    listeners = S().listeners;
  }
  for (const auto& l : listeners) {
    try {
      l(line, "", level);
    } catch (...) {
    }
  }
  if (!g_started.load() || line.find("[BuglyAgent] <Log>") != std::string::npos || g_uncaughtOnce.load()) return;
  const std::optional<Severity> severity = SeverityOf(level);
  if (!severity) return;
  ReportingGuard guard;
  ClassifyAndReport(*severity, "", line, "", true);
}

void BuglyAgent::OnUncaught(const std::exception_ptr& error) {
  if (!error || t_reporting) return;
  ReportingGuard guard;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // Only the base type itself, as the SDK's agent expects; a derived type is not ours.
    if (typeid(e) != typeid(std::exception) || !g_started.load() || g_uncaughtOnce.load()) return;
    try {
      // C++ exceptions carry no frames: the report takes the current stack.
      Report(true, "exception", e.what(), "");
    } catch (...) {
#ifndef NDEBUG
      engine::Log::Info("BuglyAgent: Failed to report uncaught exception");
#endif
    }
  } catch (...) {
  }
}

void BuglyAgent::Reset() {
  engine::Log::Token logToken;
  engine::Uncaught::Token uncaughtToken;
  {
    std::lock_guard lock(S().mutex);
    logToken = std::exchange(S().logToken, 0);
    uncaughtToken = std::exchange(S().uncaughtToken, 0);
  }
  if (logToken) engine::Log::Unsubscribe(logToken);
  if (uncaughtToken) engine::Uncaught::Unsubscribe(uncaughtToken);
  {
    std::lock_guard lock(S().mutex);
    S().projectName = "unkonw";
    S().exclusions.clear();
    S().channel.clear();
    S().version.clear();
    S().user.clear();
    S().delay = 0;
    S().listeners.clear();
    S().agentClass.reset();
    S().gameTypeSent = S().packageSent = false;
  }
  g_started.store(false);
  g_debugMode.store(false);
  g_autoQuit.store(false);
  g_uncaughtOnce.store(false);
  g_autoReportLevel.store(int(Severity::LogError));
}

}  // namespace hostcore
