// The preferences file is read whole, so its size is checked before any memory is taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::Prefs;

constexpr std::size_t kCap = std::size_t{16} << 20;

class PrefsCapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_);
    engine::Application::SetPersistentDataPath(dir_.string());
    token_ = engine::Log::Subscribe([this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override {
    engine::Log::Unsubscribe(token_);
    fs::remove_all(dir_);
  }
  // A valid one-key file of exactly `bytes` bytes.
  void WriteFileOfSize(std::size_t bytes) {
    const std::string head = "{\"big\":\"", tail = "\"}";
    std::ofstream(Prefs::filePath(), std::ios::binary) << head << std::string(bytes - head.size() - tail.size(), 'x')
                                                       << tail;
    ASSERT_EQ(fs::file_size(Prefs::filePath()), bytes);
  }
  bool Warned() const {
    for (const std::string& line : lines_)
      if (line.find("is too large; starting empty") != std::string::npos) return true;
    return false;
  }

  engine::Engine engine_;
  fs::path dir_ = fs::temp_directory_path() /
                  ("hall-prefs-cap-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  engine::Log::Token token_{};
  std::vector<std::string> lines_;
};

TEST_F(PrefsCapTest, FileAtTheCapLoadsOneByteMoreStartsEmptyWithAWarning) {
  WriteFileOfSize(kCap);
  Prefs::Reset();
  EXPECT_EQ(Prefs::GetString("big").size(), kCap - 10);  // all but the 10 bytes of syntax
  EXPECT_FALSE(Warned());

  WriteFileOfSize(kCap + 1);
  Prefs::Reset();
  EXPECT_FALSE(Prefs::HasKey("big"));
  EXPECT_TRUE(Warned());
}

}  // namespace
}  // namespace enginetest
