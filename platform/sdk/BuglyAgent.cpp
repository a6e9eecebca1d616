#include "platform/sdk/BuglyAgent.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <atomic>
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

std::string Trim(std::string_view s) {
  const auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t b = 0, e = s.size();
  while (b < e && ws(s[b])) ++b;
  while (e > b && ws(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// One pass into a new string: replacing in place would move the tail once per hit.
std::string ReplaceAll(const std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;
  std::string out;
  out.reserve(s.size());
  std::size_t begin = 0, pos;
  while ((pos = s.find(from, begin)) != std::string::npos) {
    out.append(s, begin, pos - begin);
    out.append(to);
    begin = pos + from.size();
  }
  out.append(s, begin, std::string::npos);
  return out;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A compiled pattern with named groups; dot matches line breaks. Matching is thread-safe.
class Pattern {
 public:
  explicit Pattern(const char* source) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, PCRE2_DOTALL, &error, &offset,
                          nullptr);
    context_ = pcre2_match_context_create(nullptr);
    if (context_) pcre2_set_match_limit(context_, kMatchLimit);
  }
  ~Pattern() {
    pcre2_match_context_free(context_);
    pcre2_code_free(code_);
  }
  // The named groups' texts; nothing on no match, an error or the match limit.
  std::optional<std::vector<std::string>> Match(const std::string& subject, std::initializer_list<const char*> names) const {
    if (!code_) return std::nullopt;
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> md(
        pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
    if (!md) return std::nullopt;
    const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, md.get(),
                               context_);
    if (rc <= 0) return std::nullopt;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
    std::vector<std::string> out;
    for (const char* name : names) {
      const int n = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(name));
      if (n <= 0 || n >= rc || ov[2 * n] == PCRE2_UNSET) {
        out.emplace_back();
        continue;
      }
      out.emplace_back(subject, ov[2 * n], ov[2 * n + 1] - ov[2 * n]);
    }
    return out;
  }

 private:
  pcre2_code* code_ = nullptr;
  pcre2_match_context* context_ = nullptr;
};

const Pattern& ExceptionPattern() {
  static const Pattern p("^(?<errorType>\\S+):\\s*(?<errorMessage>.*)");
  return p;
}
const Pattern& UnhandledPattern() {
  static const Pattern p("^Unhandled\\s+Exception:\\s*(?<exceptionName>\\S+):\\s*(?<exceptionDetail>.*)");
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
    if (auto g = ExceptionPattern().Match(message, {"errorType", "errorMessage"})) {
      c.type = Trim((*g)[0]);
      c.reason = Trim((*g)[1]);
    }
  } else if (severity == LogSeverity::LogError) {
    if (!StartsWith(message, "Unhandled Exception:")) return c;
    auto g = UnhandledPattern().Match(message, {"exceptionName", "exceptionDetail"});
    if (!g) return c;
    const std::string name = Trim((*g)[0]);
    const std::string detail = Trim((*g)[1]);
    const std::size_t dot = name.rfind('.');
    c.type = dot == std::string::npos || dot == 0 ? name : name.substr(dot + 1);
    const std::size_t at = detail.find(" at ");
    if (at != std::string::npos && at > 0) {
      c.reason = detail.substr(0, at);
      std::string rest = ReplaceAll(detail.substr(at + 4), " at ", "\n");
      rest = ReplaceAll(ReplaceAll(rest, "in <filename unknown>:0", ""), "[0x00000]", "");
      c.stack += "\n" + Trim(rest);
    } else {
      c.reason = detail;
    }
    const std::size_t traceback = detail.find("stack traceback:");
    if (c.type == "LuaScriptException" && detail.find(".lua") != std::string::npos && traceback != std::string::npos &&
        traceback > 0) {
      c.reason = detail.substr(0, traceback);
      const std::string rest = ReplaceAll(detail.substr(traceback + std::string_view("stack traceback:").size()), " [", " \n[");
      c.stack += "\n" + Trim(rest);
    }
  }
  return c;
}

std::string BuglyAgent::CleanStack(const std::string& stack) {
  std::string out;
  std::size_t begin = 0;
  while (begin <= stack.size()) {
    std::size_t end = stack.find('\n', begin);
    if (end == std::string::npos) end = stack.size();
    const std::string line = Trim(std::string_view(stack).substr(begin, end - begin));
    begin = end + 1;
    if (line.empty() || StartsWith(line, "System.Collections.Generic.") || StartsWith(line, "ShimEnumerator") ||
        StartsWith(line, "Bugly") || line.find("..ctor") != std::string::npos)
      continue;
    // Lower-cased byte for byte (ASCII only), so positions in it are positions in the line.
    const std::string lower = engine::AsciiLower(line);
    const std::size_t at = lower.find("(at");
    const std::size_t assets = lower.find("/assets/");
    if (at != std::string::npos && at > 0 && assets != std::string::npos && assets > 0)
      out += ReplaceAll(line.substr(0, at), ":", ".") + "(at " + line.substr(assets);
    else
      out += ReplaceAll(line, ":", ".");
    out += '\n';
  }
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
