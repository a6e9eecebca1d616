#include "tests/support/LogCapture.h"

namespace halltest {

LogCapture::LogCapture() {
  token_ = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
  });
}

LogCapture::~LogCapture() { engine::Log::Unsubscribe(token_); }

std::vector<LoggedLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts(engine::LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == level || (level == engine::LogLevel::Error && engine::IsErrorLevel(line.level)))
      out.push_back(line.text);
  return out;
}

int LogCapture::Count(std::string_view part) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& line : lines_) n += line.text.find(part) != std::string::npos;
  return n;
}

std::size_t LogCapture::size() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace halltest
