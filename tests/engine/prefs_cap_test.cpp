// The preferences file is read whole, so its size is checked before any memory is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::Prefs;

constexpr std::size_t kCap = std::size_t{16} << 20;

class PrefsCapTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Application::SetPersistentDataPath(temp_.str()); }
  // A valid one-key file of exactly `bytes` bytes.
  void WriteFileOfSize(std::size_t bytes) {
    const std::string head = "{\"big\":\"", tail = "\"}";
    std::ofstream(Prefs::filePath(), std::ios::binary) << head << std::string(bytes - head.size() - tail.size(), 'x')
                                                       << tail;
    ASSERT_EQ(fs::file_size(Prefs::filePath()), bytes);
  }
  bool Warned() const { return log_.Contains("is too large; starting empty"); }

  engine::Engine engine_;
  halltest::TempDir temp_{"hall-prefs-cap-"};
  halltest::LogCapture log_;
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
