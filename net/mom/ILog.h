#pragma once
#include <exception>
#include <string>
#include <vector>

namespace mom {

// The library's logging interface; every log line of the library goes through Logger::Ins().
// Implementations are called from the loop thread and from socket completion threads.
class ILog {
 public:
  using Args = std::vector<std::string>;
  virtual ~ILog() = default;
  virtual void Debug(const std::string& message) = 0;
  virtual void Error(const std::string& message) = 0;
  virtual void Error(const std::string& format, const Args& args) = 0;
  virtual void Fatal(const std::string& format, const Args& args) = 0;
  virtual void Warn(const std::string& message) = 0;
  virtual void Warn(const std::string& format, const Args& args) = 0;
  virtual void Exception(const std::string& message, const std::exception& error) = 0;
};

}  // namespace mom
