#include "net/EngineLogger.h"

#include "net/UiLoop.h"
#include "net/mom/Format.h"

namespace io {

using engine::LogLevel;

void EngineLogger::Debug(const std::string& message) { Twice(LogLevel::Info, message); }
void EngineLogger::Debug(const Object& message) { Once(LogLevel::Info, message.text); }
void EngineLogger::Debug(const std::string& format, const Args& args) { Twice(LogLevel::Info, mom::Format(format, args)); }
void EngineLogger::Info(const std::string& message) { Once(LogLevel::Info, message); }
void EngineLogger::Info(const Object& message) { Once(LogLevel::Info, message.text); }
void EngineLogger::Info(const std::string& format, const Args& args) { Once(LogLevel::Info, mom::Format(format, args)); }
void EngineLogger::Warn(const std::string& message) { Once(LogLevel::Warning, message); }
void EngineLogger::Warn(const Object& message) { Once(LogLevel::Warning, message.text); }
void EngineLogger::Warn(const std::string& format, const Args& args) { Once(LogLevel::Warning, mom::Format(format, args)); }
void EngineLogger::Error(const std::string& message) { Twice(LogLevel::Error, message); }
void EngineLogger::Error(const Object& message) { Twice(LogLevel::Error, message.text); }
void EngineLogger::Error(const std::string& format, const Args& args) { Once(LogLevel::Error, mom::Format(format, args)); }
void EngineLogger::Fatal(const std::string& message) { Once(LogLevel::Error, message); }
void EngineLogger::Fatal(const Object& message) { Once(LogLevel::Error, message.text); }
void EngineLogger::Fatal(const std::string& format, const Args& args) { Once(LogLevel::Error, mom::Format(format, args)); }
void EngineLogger::Exception(const std::string&, const std::exception& error) { Once(LogLevel::Error, error.what()); }

// A failure to queue (memory) must not end the calling thread, which may be the loop's own.
void EngineLogger::Once(LogLevel level, std::string text) noexcept {
  try {
    auto write = [level, text = std::move(text)] { engine::Log::Write(level, text); };
    if (!UiLoop::TryPerform(write)) write();
  } catch (const std::exception&) {
  }
}

void EngineLogger::Twice(LogLevel level, std::string text) noexcept {
  try {
    auto handOver = [level, text = std::move(text)] { Once(level, text); };
    if (!UiLoop::TryPerform(handOver)) handOver();
  } catch (const std::exception&) {
  }
}

}  // namespace io
