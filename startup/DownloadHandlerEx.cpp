#include "startup/DownloadHandlerEx.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/Log.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

// The ".temp" files live handlers hold open: a second handler on one would interleave writes.
std::set<std::string>& OpenTemps() {
  static std::set<std::string> open;
  return open;
}

std::string KeyOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  return ec ? path : p.string();
}

int SaturatingAdd(int a, int b) {
  const std::int64_t s = std::int64_t{a} + b;
  return s > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(s);
}

}  // namespace

DownloadHandlerEx::DownloadHandlerEx(const std::string& filePath) : ScriptedDownloadHandler(kBufferBytes) {
  savePath_ = filePath;
  const std::size_t slash = filePath.rfind('/');
  fileName_ = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
  const std::string temp = filePath + ".temp";
  const std::string folder = DirectoryPath();
  if (!Util::IsWritablePath(temp, "DownloadHandlerEx") ||
      (!folder.empty() && !Util::IsWritablePath(folder, "DownloadHandlerEx")))
    throw std::runtime_error("DownloadHandlerEx: the path is outside the writable folder: " + filePath);
  const std::string key = KeyOf(temp);
  if (OpenTemps().count(key) != 0) throw std::runtime_error("DownloadHandlerEx: " + temp + " is open in another download");
  std::error_code ec;
  if (std::filesystem::exists(temp, ec)) {
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    fd_ = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }
  if (fd_ < 0) throw std::runtime_error("DownloadHandlerEx: cannot open " + temp + ": " + std::strerror(errno));
  const off_t end = ::lseek(fd_, 0, SEEK_END);
  if (end < 0 || end > std::numeric_limits<int>::max()) {
    ::close(fd_);
    fd_ = -1;
    throw std::runtime_error("DownloadHandlerEx: cannot continue " + temp);
  }
  downedLength_ = static_cast<int>(end);
  tempKey_ = key;
  OpenTemps().insert(key);
}

DownloadHandlerEx::~DownloadHandlerEx() { OnDispose(); }

std::string DownloadHandlerEx::DirectoryPath() const {
  const std::size_t slash = savePath_.rfind('/');
  return slash == std::string::npos ? std::string() : savePath_.substr(0, slash);
}

void DownloadHandlerEx::RegisteReceiveTotalLengthBack(const script::Lang_Action_int& cb) {
  if (cb) eventTotalLength_.push_back(cb);
}
void DownloadHandlerEx::RegisteProgressBack(const script::Lang_Action_float& cb) {
  if (cb) eventProgress_.push_back(cb);
}
void DownloadHandlerEx::RegisteCompleteBack(const script::Lang_Action_string& cb) {
  if (cb) eventComplete_.push_back(cb);
}

void DownloadHandlerEx::OnDispose() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  OpenTemps().erase(tempKey_);
}

void DownloadHandlerEx::Dispose() {
  OnDispose();
  ScriptedDownloadHandler::Dispose();
}

bool DownloadHandlerEx::ReceiveResponse(const engine::TransferHead& head) {
  mode_ = Mode::Discard;
  if (fd_ < 0) return true;
  if (head.status == 206) {
    const std::string* range = engine::FindHeader(head.headers, "Content-Range");
    const auto parsed = range ? engine::ParseContentRange(*range) : std::nullopt;
    if (parsed && parsed->last >= 0 && parsed->first == downedLength_) mode_ = Mode::Append;
  } else if (head.status == 200) {
    // The whole file again: what is on disk would be followed by a second copy of its start.
    if (downedLength_ > 0 && (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)) return false;
    downedLength_ = 0;
    mode_ = Mode::Append;
  }
  return true;
}

void DownloadHandlerEx::ReceiveContentLength(int length) {
  if (mode_ != Mode::Append) return;
  contentLength_ = SaturatingAdd(length, downedLength_);
  for (const auto& cb : eventTotalLength_) cb(contentLength_);
}

bool DownloadHandlerEx::ReceiveData(const std::vector<std::uint8_t>& buffer, int length) {
  if (buffer.empty() || length <= 0) {
    engine::Log::Info("没有获取到数据缓存！");
    return false;
  }
  if (mode_ != Mode::Append) return true;
  if (fd_ < 0) return false;
  for (std::size_t done = 0; done < static_cast<std::size_t>(length);) {
    const ssize_t n = ::write(fd_, buffer.data() + done, static_cast<std::size_t>(length) - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      engine::Log::Error("DownloadHandlerEx: cannot write " + savePath_ + ".temp: " + std::strerror(errno));
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  downedLength_ = SaturatingAdd(downedLength_, length);
  // An unknown length gives no fraction to report.
  const float progress = contentLength_ > 0 ? static_cast<float>(downedLength_) / static_cast<float>(contentLength_) : 0.0f;
  for (const auto& cb : eventProgress_) cb(progress);
  return true;
}

void DownloadHandlerEx::CompleteContent() {
  const bool good = mode_ == Mode::Append && fd_ >= 0;
  OnDispose();
  if (!good || completed_) return;
  completed_ = true;
  for (const auto& cb : eventComplete_) cb(savePath_);
}

}  // namespace hostcore
