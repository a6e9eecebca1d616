#pragma once
// Log: the engine log. Every line goes to every subscriber with its level, on the thread
// that logged it; with no subscriber a line goes nowhere. Safe to call from any thread.
// Calls to one subscriber are serialised (a subscriber needs no lock of its own to write
// whole lines); different subscribers may run at the same time on different threads.
// A line logged from inside a subscriber is dropped (no recursion); a subscriber may
// unsubscribe itself; an exception thrown by a subscriber is swallowed.

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

// Exception is an error that carries an exception's text ("Type: message"); whoever sorts
// lines by level counts it among the errors.
enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);  // "Info", "Warning", "Error", "Exception"
inline bool IsErrorLevel(LogLevel level) { return level == LogLevel::Error || level == LogLevel::Exception; }

class Log {
 public:
  using Subscriber = std::function<void(LogLevel, std::string_view line)>;
  using Token = std::uint64_t;

  Log() = delete;

  static void Info(std::string_view line);     // Safe to call from any thread.
  static void Warning(std::string_view line);  // Safe to call from any thread.
  static void Error(std::string_view line);    // Safe to call from any thread.
  static void Exception(std::string_view line);  // Safe to call from any thread.
  static void Write(LogLevel level, std::string_view line);  // Safe to call from any thread.

  // Safe to call from any thread. Answers a token, never 0.
  static Token Subscribe(Subscriber subscriber);
  // Safe to call from any thread. When it returns, the subscriber is not running on any
  // other thread and will not be called again.
  static void Unsubscribe(Token token);
};

}  // namespace engine
