#pragma once
// Every engine log line written while the object lives, from any thread. Every method is
// safe to call from any thread.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace halltest {

struct LoggedLine {
  engine::LogLevel level;
  std::string text;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LoggedLine> Lines() const;
  // The texts of the lines of one level, in order; Error takes the Exception lines too.
  std::vector<std::string> Texts(engine::LogLevel level) const;
  // Lines holding `part`, of any level.
  int Count(std::string_view part) const;
  bool Contains(std::string_view part) const { return Count(part) > 0; }
  std::size_t size() const;
  void Clear();

 private:
  engine::Log::Token token_ = 0;
  mutable std::mutex mutex_;
  std::vector<LoggedLine> lines_;  // guarded by mutex_
};

}  // namespace halltest
