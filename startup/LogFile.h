#pragma once
// The log file "outLog.txt": created afresh with mode 0600 and one header line, then one
// "\r\n"-terminated line per engine log message. The file stays open; every line goes out in
// one write under a lock, so lines from concurrent threads never interleave. A failing write
// is counted, never logged (logging it would feed the very handler that failed).

#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

namespace hostcore {

class LogFile {
 public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Replaces any file at `path` (creating its folder) and writes the header line.
  // Returns false when the file cannot be created. Main thread only.
  bool Open(const std::string& path);
  // Appends `text` + "\r\n". Safe to call from any thread.
  void AppendLine(const std::string& text);
  // Safe to call from any thread.
  void Close();

  bool isOpen() const;
  // Lines that could not be written since Open. Safe to call from any thread.
  std::uint64_t failedWrites() const;

  // The header: log number, "|", local date and time as "yyyy/M/d H:mm:ss" (no zero padding
  // of month, day and hour, as the culture's default short form has it).
  static std::string HeaderLine(int logNumber, std::time_t now);

 private:
  bool WriteAll(const std::string& bytes);  // caller holds mutex_

  mutable std::mutex mutex_;
  int fd_ = -1;                    // guarded by mutex_
  std::uint64_t failedWrites_ = 0;  // guarded by mutex_
};

}  // namespace hostcore
