#pragma once
// A log that drops every line: for programs that drive the library hard (benchmarks, fuzzers)
// and must measure or explore it, not its logging. Safe to call from any thread.

#include "net/mom/ILog.h"

namespace mom {

class NullLog : public ILog {
 public:
  void Debug(const std::string&) override {}
  void Error(const std::string&) override {}
  void Error(const std::string&, const Args&) override {}
  void Fatal(const std::string&, const Args&) override {}
  void Warn(const std::string&) override {}
  void Warn(const std::string&, const Args&) override {}
  void Exception(const std::string&, const std::exception&) override {}
};

}  // namespace mom
