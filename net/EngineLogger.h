#pragma once
// IO.EngineLogger: the message library's logger once a launcher has started the loop thread.
// The library logs from the loop and socket threads; each call becomes one engine log entry
// written on the main thread at a UiLoop drain, with no prefix of its own. Four forms hand
// over twice (Debug of a string or a format, Error of an object or a string), so they are
// written after what was queued before their second hand-over. With no live UiLoop an entry
// is written at once (the engine log takes any thread), at its level. Never throws.
// Every method is safe to call from any thread.

#include <exception>
#include <string>

#include "engine/Log.h"
#include "net/mom/ILog.h"

namespace io {

class EngineLogger : public mom::ILog {
 public:
  // An "object" argument, already in its text form (scripts pass any value).
  struct Object {
    std::string text;
  };

  void Debug(const std::string& message) override;
  void Debug(const Object& message);
  void Debug(const std::string& format, const Args& args);
  void Info(const std::string& message);
  void Info(const Object& message);
  void Info(const std::string& format, const Args& args);
  void Warn(const std::string& message) override;
  void Warn(const Object& message);
  void Warn(const std::string& format, const Args& args) override;
  void Error(const std::string& message) override;
  void Error(const Object& message);
  void Error(const std::string& format, const Args& args) override;
  void Fatal(const std::string& message);
  void Fatal(const Object& message);
  void Fatal(const std::string& format, const Args& args) override;
  // Writes `error` alone; `message` names the caller's context and is not written.
  void Exception(const std::string& message, const std::exception& error) override;
  void Startup() {}
  void Shutdown() {}

 private:
  static void Once(engine::LogLevel level, std::string text) noexcept;
  static void Twice(engine::LogLevel level, std::string text) noexcept;
};

}  // namespace io
