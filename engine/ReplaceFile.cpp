/*
 * Sends each step of a replacement through one checker that keeps the first failure; the close
 * still runs after one, and the temporary is removed before reporting.
 */
#include "engine/ReplaceFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

bool Fail(std::string& error, const std::string& what, int err) {
  error = what + ": " + std::strerror(err);
  return false;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal before any byte was written is no failure; a short write only moves done on.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The rename reaches the disk with the folder's entry.
void SyncFolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a failure here goes unreported.
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  // Same folder, since rename cannot cross file systems; mkostemp fills in the X's in place.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return Fail(error, "cannot create " + temp, errno);
  // The first failure counts; errno is taken at once, before cleaning up can change it.
  const char* failed = nullptr;
  int err = 0;
  auto check = [&](bool ok, const char* what) {
    if (ok || failed != nullptr) return;
    failed = what;
    err = errno;
  };
  check(WriteAll(fd, bytes), "write failed");
  // Before the rename, or a crash could leave the path naming data that never reached the disk.
  if (failed == nullptr) check(::fsync(fd) == 0, "sync failed");
  check(::close(fd) == 0, "close failed");
  if (failed == nullptr) check(::rename(temp.c_str(), path.c_str()) == 0, "rename failed");
  if (failed != nullptr) {
    ::unlink(temp.c_str());
    return Fail(error, failed, err);
  }
  SyncFolderOf(path);
  return true;
}

}  // namespace engine
