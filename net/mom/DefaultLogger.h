#pragma once
#include <mutex>

#include "net/mom/ILog.h"

namespace mom {

// Writes each entry as one line to standard output. Safe to call from any thread.
class DefaultLogger : public ILog {
 public:
  void Debug(const std::string& message) override;
  void Error(const std::string& message) override;
  void Error(const std::string& format, const Args& args) override;
  void Fatal(const std::string& format, const Args& args) override;
  void Warn(const std::string& message) override;
  void Warn(const std::string& format, const Args& args) override;
  void Exception(const std::string& message, const std::exception& error) override;

  // "{0}:{1}:{2}": message, the inner error's message (or the error's own), stack trace.
  // C++ exceptions carry no stack trace, so the last field is empty.
  static std::string ExceptionLine(const std::string& message, const std::exception& error);

 private:
  void Write(const std::string& line);
  std::mutex mutex_;  // keeps lines from different threads whole
};

}  // namespace mom
