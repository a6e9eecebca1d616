#pragma once
// BuglyAgent: the host side of the crash-report SDK. It captures the engine's error and
// exception log lines and the host's uncaught exceptions, works out a name, a reason and a
// cleaned stack, drops excluded names, heads every stack with the project-name line and
// posts the report to the SDK's Java agent class by name. The hooks may run on any thread:
// the flags are atomic, the texts under one lock, and a thread that is already reporting
// classifies nothing it causes itself. A failing agent-class call is swallowed.
// Safe to call from any thread.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace hostcore {

class BuglyAgent {
 public:
  enum class LogSeverity { Log, LogDebug, LogInfo, LogWarning, LogAssert, LogError, LogException };
  static const char* SeverityName(LogSeverity s);

  using LogCallback = std::function<void(const std::string& line, const std::string& stack, engine::LogLevel type)>;

  static inline const std::string GAME_AGENT_CLASS = "com.tencent.bugly.agent.GameAgent";
  static constexpr int kGameType = 2;
  static constexpr int kReportType = 4;

  static void ConfigDebugMode(bool enable);
  static void RegisterLogCallback(LogCallback handler);
  static void ConfigDefault(const std::string& channel, const std::string& version, const std::string& user,
                            std::int64_t delay);
  static void InitWithAppId(const std::string& appId);
  static void EnableExceptionHandler();
  static void SetExIncludeException(const std::vector<std::string>& list);
  static void SetGameProjectName(const std::string& gameProjectName);
  static void SetUserId(const std::string& userId);
  static void SetScene(int sceneId);
  static void ReportException(const std::string& name, const std::string& message, const std::string& stackTrace);

  static bool IsInitialized();
  static std::string GameProjectName();
  static void SetAutoQuitApplicationAfterReport(bool on);

  // The pure steps, for tests and fuzzing.
  struct Classified {
    std::string type;    // "" when none was found
    std::string reason;  // "" when none was found
    std::string stack;   // the given stack with what the message adds
  };
  static Classified Classify(LogSeverity severity, const std::string& message, const std::string& stack);
  static std::string CleanStack(const std::string& stack);
  // Classify with CleanStack of the stack it gives, as a report takes them; an "Unhandled
  // Exception" line's frames are rewritten and cleaned in one pass. `hadStack` (if given) is
  // set to whether Classify's stack was non-empty.
  static Classified ClassifyAndClean(LogSeverity severity, const std::string& message, const std::string& stack,
                                     bool* hadStack = nullptr);

  // The hooks' entry points.
  static void OnLogLine(engine::LogLevel level, std::string_view line);
  static void OnUncaught(const std::exception_ptr& error);

  // Uninstalls the hooks and returns to the start values (tests).
  static void Reset();
};

}  // namespace hostcore
