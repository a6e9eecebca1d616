#pragma once
// A download on the transfer core's worker into "<path>.data", moved onto `path` when it ended
// well. Reports and the completion reach script handlers through MessageCenter.Call; the
// fields are written on the worker and read on the main thread (atomics, `error` under a
// lock; `isComplete` is written last). The object lives until its completion is posted.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "script_host/MessageFunc.h"

namespace hostcore {

class ThreadDownloadFile : public std::enable_shared_from_this<ThreadDownloadFile> {
 public:
  // Starts at once. A failure to start (a path outside the writable folder, a malformed URL,
  // a folder or file that cannot be made) sets `error` and `isComplete` before it returns and
  // calls no handler. Main thread only.
  static std::shared_ptr<ThreadDownloadFile> Start(const std::string& url, const std::string& path,
                                                   std::shared_ptr<MessageFunc> onComplete = nullptr,
                                                   std::shared_ptr<MessageFunc> onProgress = nullptr);
  ~ThreadDownloadFile();

  // Reads and writes are safe from any thread.
  bool isComplete() const { return isComplete_.load(); }
  void SetIsComplete(bool v) { isComplete_.store(v); }
  int progress() const { return progress_.load(); }
  void SetProgress(int v) { progress_.store(v); }
  std::int64_t fileSize() const { return fileSize_.load(); }
  void SetFileSize(std::int64_t v) { fileSize_.store(v); }
  std::int64_t bytesReceived() const { return bytesReceived_.load(); }
  void SetBytesReceived(std::int64_t v) { bytesReceived_.store(v); }
  std::optional<std::string> error() const;
  void SetError(std::optional<std::string> e);
  // Main thread only (the worker keeps its own copies).
  std::string url;
  std::string path;

  ThreadDownloadFile() = default;

 private:
  class Client;
  std::atomic<bool> isComplete_{false};
  std::atomic<int> progress_{0};
  std::atomic<std::int64_t> fileSize_{-1};
  std::atomic<std::int64_t> bytesReceived_{0};
  mutable std::mutex errorMutex_;
  std::optional<std::string> error_;  // guarded by errorMutex_
};

// Work on a thread of its own with a completion on the main thread, and the logged threaded
// download. Both run a routine on Main.Inst. Main thread only.
using ThreadCallFunc = std::function<void()>;

class ThreadManager {
 public:
  ThreadManager() = delete;
  // doFunc runs on a new thread; onComplete (may be empty) at the end of the first frame that
  // sees it done. A doFunc that throws is logged; its routine then ends without onComplete.
  static std::uint64_t Do(ThreadCallFunc doFunc, ThreadCallFunc onComplete);
  static std::uint64_t DownloadFile(const std::string& url, const std::string& path,
                                    std::shared_ptr<MessageFunc> onComplete,
                                    std::shared_ptr<MessageFunc> onProgress);
};

}  // namespace hostcore
