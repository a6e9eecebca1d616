#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes. Each test runs in its own process, possibly beside others: the name is unique.

#include <filesystem>
#include <string>

namespace halltest {

class TempDir {
 public:
  // `stem` starts the folder's name, so a leftover says which test made it.
  explicit TempDir(std::string stem = "hall-test-");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace halltest
