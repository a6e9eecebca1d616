#include "startup/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "startup/TickCounter.h"

namespace hostcore {

LogFile::~LogFile() { Close(); }

bool LogFile::Open(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  failedWrites_ = 0;
  std::error_code ec;
  const auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  // An older log may carry a wider mode; the replacement is the user's alone.
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd_, 0600);
  if (!WriteAll(HeaderLine(TickCounter::LogNumber(), std::time(nullptr)) + "\r\n")) ++failedWrites_;
  return true;
}

void LogFile::AppendLine(const std::string& text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  if (!WriteAll(line)) ++failedWrites_;
}

void LogFile::Close() {
  std::lock_guard lock(mutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool LogFile::isOpen() const {
  std::lock_guard lock(mutex_);
  return fd_ >= 0;
}

std::uint64_t LogFile::failedWrites() const {
  std::lock_guard lock(mutex_);
  return failedWrites_;
}

std::string LogFile::HeaderLine(int logNumber, std::time_t now) {
  std::tm local{};
  ::localtime_r(&now, &local);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d|%d/%d/%d %d:%02d:%02d", logNumber, local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

bool LogFile::WriteAll(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace hostcore
