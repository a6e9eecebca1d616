#include "startup/ThreadDownloadFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/Uncaught.h"
#include "engine/Routine.h"
#include "engine/TransferCore.h"
#include "script_host/MessageCenter.h"
#include "startup/Main.h"
#include "startup/Util.h"

namespace hostcore {

// The web client: receives on the worker into the data file and reports there.
class ThreadDownloadFile::Client final : public engine::TransferSink {
 public:
  Client(std::shared_ptr<ThreadDownloadFile> owner, int fd, std::string dataPath, std::string target,
         std::shared_ptr<MessageFunc> onComplete, std::shared_ptr<MessageFunc> onProgress)
      : owner_(std::move(owner)), fd_(fd), dataPath_(std::move(dataPath)), target_(std::move(target)),
        onComplete_(std::move(onComplete)), onProgress_(std::move(onProgress)) {}
  ~Client() override { CloseFile(); }

  void OnHead(const engine::TransferHead& head) override {
    total_ = head.contentLength;
    if (head.status >= 400) {
      const std::string reason = head.reason.empty() ? std::string(engine::StandardReason(head.status)) : head.reason;
      httpError_ = "HTTP " + std::to_string(head.status) + " " + reason;
    }
  }

  engine::DataVerdict OnData(const char* data, std::size_t size) override {
    if (httpError_) return engine::DataVerdict::Take;  // an error page is not the file
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        writeError_ = std::string("cannot write ") + dataPath_ + ": " + std::strerror(errno);
        return engine::DataVerdict::Stop;
      }
      done += static_cast<std::size_t>(n);
    }
    received_ += static_cast<std::int64_t>(size);
    Report();
    return engine::DataVerdict::Take;
  }

  void OnEnd(const engine::TransferResult& result) override {
    CloseFile();
    ThreadDownloadFile& o = *owner_;
    std::optional<std::string> error;
    if (writeError_) error = writeError_;
    else if (result.end == engine::TransferEnd::Aborted) error = "Cancelled";
    else if (result.end != engine::TransferEnd::Completed) error = result.error;
    else if (httpError_) error = httpError_;
    if (!error) {
      if (total_ < 0) {
        // Without an announced length the clean end is the length.
        o.SetFileSize(received_);
        o.SetBytesReceived(received_);
      } else {
        Report();  // the last report, so the fields hold the final counts
        if (o.fileSize() != o.bytesReceived()) error = "bytesReceived != fileSize";
      }
    }
    if (!error) {
      Util::RenameFile(dataPath_, target_);
      if (!Util::HasFile(target_)) error = "RenameFile error";
    }
    if (error) o.SetError(error);
    if (onComplete_) MessageCenter::Call(onComplete_, ObjectArray{std::any(owner_)});
    o.SetIsComplete(true);
    owner_.reset();  // posted: the message holds the object from here on
  }

 private:
  void Report() {
    const int percent = total_ > 0 ? static_cast<int>(received_ * 100 / total_) : 0;
    ThreadDownloadFile& o = *owner_;
    if (percent == o.progress()) return;
    o.SetProgress(percent);
    o.SetFileSize(total_);
    o.SetBytesReceived(received_);
    if (onProgress_) MessageCenter::Call(onProgress_, ObjectArray{std::any(percent)});
  }
  void CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::shared_ptr<ThreadDownloadFile> owner_;
  int fd_;
  std::string dataPath_, target_;
  std::shared_ptr<MessageFunc> onComplete_, onProgress_;
  std::int64_t total_ = -1;
  std::int64_t received_ = 0;
  std::optional<std::string> httpError_, writeError_;
};

std::shared_ptr<ThreadDownloadFile> ThreadDownloadFile::Start(const std::string& url, const std::string& path,
                                                              std::shared_ptr<MessageFunc> onComplete,
                                                              std::shared_ptr<MessageFunc> onProgress) {
  auto d = std::make_shared<ThreadDownloadFile>();
  d->url = url;
  d->path = path;
  const std::string dataPath = path + ".data";
  try {
    if (!Util::IsWritablePath(path, "ThreadDownloadFile") || !Util::IsWritablePath(dataPath, "ThreadDownloadFile"))
      throw std::runtime_error("The path is outside the writable folder: " + path);
    Util::CreateDirectory(path);
    if (std::string bad = engine::TransferCore::CheckUrl(url); !bad.empty()) throw std::invalid_argument(bad);
    const int fd = ::open(dataPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("Cannot create " + dataPath + ": " + std::strerror(errno));
    auto client = std::make_shared<Client>(d, fd, dataPath, path, std::move(onComplete), std::move(onProgress));
    engine::TransferRequest request;
    request.url = url;
    engine::TransferCore::Start(std::move(request), std::move(client));
  } catch (const std::exception& e) {
    d->SetError(std::string(e.what()));
    d->SetIsComplete(true);
  }
  return d;
}

ThreadDownloadFile::~ThreadDownloadFile() = default;

std::optional<std::string> ThreadDownloadFile::error() const {
  std::lock_guard lock(errorMutex_);
  return error_;
}

void ThreadDownloadFile::SetError(std::optional<std::string> e) {
  std::lock_guard lock(errorMutex_);
  error_ = std::move(e);
}

namespace {

struct Worker {
  ThreadCallFunc doFunc;
  std::atomic<bool> isComplete{false};
  std::atomic<bool> failed{false};
};

engine::Routine DoRoutine(ThreadCallFunc doFunc, ThreadCallFunc onComplete) {
  auto w = std::make_shared<Worker>();
  w->doFunc = std::move(doFunc);
  // Detached: the record is shared, and a stopped routine must not wait for the work.
  std::thread([w] {
    try {
      if (w->doFunc) w->doFunc();
      w->isComplete.store(true);
    } catch (...) {
      // Announced first, so a crash reporter sees it before the log line.
      engine::Uncaught::Raise(std::current_exception());
      Util::LogException(std::current_exception());
      w->failed.store(true);
    }
  }).detach();
  while (true) {
    if (w->isComplete.load()) {
      if (onComplete) onComplete();
      co_return;
    }
    if (w->failed.load()) co_return;
    co_await engine::EndOfFrame{};
  }
}

engine::Routine DownloadRoutine(std::string url, std::string path, std::shared_ptr<MessageFunc> onComplete,
                                std::shared_ptr<MessageFunc> onProgress) {
  auto d = ThreadDownloadFile::Start(url, path, std::move(onComplete), std::move(onProgress));
  while (!d->isComplete()) co_await engine::EndOfFrame{};
  if (const auto error = d->error()) Util::Log("DownloadFile " + url + " faild!" + *error);
  else Util::Log("DownloadFile finish!" + url);
}

}  // namespace

std::uint64_t ThreadManager::Do(ThreadCallFunc doFunc, ThreadCallFunc onComplete) {
  return Main::Inst()->StartRoutine(DoRoutine(std::move(doFunc), std::move(onComplete)));
}

std::uint64_t ThreadManager::DownloadFile(const std::string& url, const std::string& path,
                                          std::shared_ptr<MessageFunc> onComplete,
                                          std::shared_ptr<MessageFunc> onProgress) {
  Util::Log("---DownloadFile " + url + " to " + path);
  return Main::Inst()->StartRoutine(DownloadRoutine(url, path, std::move(onComplete), std::move(onProgress)));
}

}  // namespace hostcore
