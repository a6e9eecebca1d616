// The player on the demo package with --capture: the last frame as a PNG of the screen's
// size, showing more than one colour, byte for byte the same in two --fixed-step runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/ReadFile.h"
#include "engine/Texture2D.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the built player as a child process and judges it by its exit code, its stderr and the PNG
// it writes. Run derives the picture, data folder and error file from the name it is given, so two
// runs in one test share the package but no output. The returned bytes are decoded to check size
// and colours, then compared whole with a second run.
class CaptureTest : public ::testing::Test {
 protected:
  // One fixed-step run of the demo package; answers the capture's bytes.
  std::string Run(const std::string& name) {
    const fs::path png = dir_ / (name + ".png");
    const std::string cmd = std::string(HALL_BINARY_DIR) + "/hall run --fixed-step --frames 120 --package " +
                            HALL_BINARY_DIR "/demo-package --data " + (dir_ / name).string() + " --capture " +
                            png.string() + " 2>" + (dir_ / (name + ".err")).string();
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, so the exit code counts only after a normal exit. ASSERT
    // macros cannot be used in a function that returns a value, hence EXPECT.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << engine::ReadWholeFile((dir_ / (name + ".err")).string()).value_or("");
    // A missing picture becomes an empty string, which the caller has to reject before decoding.
    return engine::ReadWholeFile(png.string()).value_or("");
  }

  halltest::TempDir temp_{"capture-"};
  // Initialised from temp_, so it must stay declared after it.
  const fs::path dir_ = temp_.path();
};

TEST_F(CaptureTest, TheDemoLobbysLastFrameIsAReproduciblePicture) {
  const std::string first = Run("first");
  ASSERT_FALSE(first.empty());
  std::string error;
  auto shot = engine::Texture2D::Decode("capture", "", reinterpret_cast<const std::uint8_t*>(first.data()),
                                        first.size(), error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width(), 1280);
  EXPECT_EQ(shot->height(), 720);
  std::set<std::uint32_t> colours;
  // Every fourth pixel each way gives 320 x 180 = 57,600 samples.
  for (int y = 0; y < shot->height(); y += 4)
    for (int x = 0; x < shot->width(); x += 4) {
      const engine::Color32 c = shot->GetPixel32(x, y);
      // Packs the colour as 0xRRGGBB; alpha is left out, so it cannot add to the count.
      colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 3u);
  EXPECT_EQ(Run("second"), first);
}

TEST_F(CaptureTest, ACaptureThatCannotBeWrittenEndsWithExitCodeOne) {
  const std::string cmd = std::string(HALL_BINARY_DIR) + "/hall run --fixed-step --frames 2 --package " +
                          HALL_BINARY_DIR "/demo-package --data " + (dir_ / "data").string() + " --capture " +
                          (dir_ / "missing" / "folder" / "x.png").string() + " 2>" + (dir_ / "err").string();
  // Nothing has created missing/folder, so the picture has no folder to go into.
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(engine::ReadWholeFile((dir_ / "err").string()).value_or("").find("hall run: cannot write the capture"),
            std::string::npos);
}

}  // namespace
