#pragma once
// Shared set-up of the Util tests: a fresh writable root as the engine's persistent data path,
// a capture of the engine log, and helpers to run the reference command-line tools.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace utiltest {

namespace fs = std::filesystem;

inline std::string Slurp(const std::string& path) { return halltest::ReadWholeFile(path); }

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

// Lower-case hex digits of the bytes.
inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

inline std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.emplace("util_root_");
    root_ = temp_->str();
    engine::Application::SetPersistentDataPath(root_);
    log_.emplace();
  }
  void TearDown() override {
    log_.reset();
    temp_.reset();
  }

  std::string Path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

  bool Logged(std::string_view part) { return log_->Contains(part); }
  std::size_t LogCount() { return log_->size(); }

  std::string root_;

 private:
  std::optional<halltest::TempDir> temp_;
  std::optional<halltest::LogCapture> log_;
};

}  // namespace utiltest
