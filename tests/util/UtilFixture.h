#pragma once
// Shared set-up of the Util tests: a fresh writable root as the engine's persistent data path,
// a capture of the engine log, and helpers to run the reference command-line tools.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"

namespace utiltest {

namespace fs = std::filesystem;

inline std::string MakeTempDir(const char* stem) {
  std::string templ = (fs::temp_directory_path() / (std::string(stem) + "XXXXXX")).string();
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return templ;
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Spit(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Standard output of a shell command; fails the test when the command fails.
inline std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) ADD_FAILURE() << "cannot run " << command;
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << command;
  return out;
}

inline std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempDir("util_root_");
    engine::Application::SetPersistentDataPath(root_);
    token_ = engine::Log::Subscribe([this](engine::LogLevel, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::Log::Unsubscribe(token_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::string Path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

  bool Logged(std::string_view part) {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::size_t LogCount() {
    std::lock_guard lock(mutex_);
    return lines_.size();
  }

  std::string root_;

 private:
  engine::Log::Token token_ = 0;
  std::mutex mutex_;
  std::vector<std::string> lines_;  // guarded by mutex_
};

}  // namespace utiltest
