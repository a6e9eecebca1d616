// Runs the built `hall` player on a package made here, twice: the first run releases the
// package, the second finds the stamp equal and skips the release.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/BundleWriter.h"
#include "engine/Engine.h"
#include "startup/EncryptionFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the real `hall` program as a child process on a small package and judges it from outside,
// by exit status, log file and the files it leaves. SetUp writes script and asset sources, the
// list files, and then packs the bundles from those sources. Run starts the player and hands back
// its log, and Has looks for a whole message in it. Two calls of Run in one test share a data
// folder, which is what lets the second find the first one's release. The pack test loads the
// command's output in this process instead.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "src" / "hall_lua");
    fs::create_directories(dir_ / "src" / "ui");
    // The script logs from Init, Start and the module answer, which makes its progress visible
    // outside the player's process.
    Write(
        dir_ / "src" / "hall_lua" / "Main.lua",
        "local M = {}\n"
        "function M.Init() HostCore.Util.Log('e2e Main.Init') end\n"
        "function M.Start()\n"
        "  HostCore.Util.Log('e2e Main.Start')\n"
        "  HostCore.GameManager.LoadGameModule('Hall', 'Hall', function(r) HostCore.Util.Log('e2e module ' .. r) end)\n"
        "end\n"
        "return M\n");
    Write(dir_ / "src" / "ui" / "hello.txt", "hello");
    Write(dir_ / "pkg" / "AssetsList.ini", "hall_lua.u3d=1\nui.u3d=2\n");
    // A module's list sits in the module's folder and is named after the module, here Hall plus
    // AssetsList.ini.
    Write(dir_ / "pkg" / "Hall" / "HallAssetsList.ini", "hall_room.u3d=1\n");
    // Lobby bundles carry 128 bytes in front of their data and the module bundle none; the offsets
    // must match what the player's loads expect.
    Pack("hall_lua", dir_ / "pkg" / "hall_lua.u3d", 128);
    Pack("ui", dir_ / "pkg" / "ui.u3d", 128);
    Pack("ui", dir_ / "pkg" / "Hall" / "hall_room.u3d", 0);
  }
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next step reads it.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    // A file that can't be opened reads as an empty string, so a missing log shows up as failed
    // expectations.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Pack(const std::string& src, const fs::path& out, uint64_t offset) {
    std::string error;
    // ASSERT_TRUE returns from the function it stands in, which requires Pack to be void.
    ASSERT_TRUE(engine::BundleWriter::PackFolder(dir_ / "src" / src, out, offset, error)) << error;
  }
  // The log file of one fixed-step run of 60 frames.
  std::string Run() {
    const std::string cmd = std::string(HALL_BINARY_DIR) + "/hall run --fixed-step --frames 60 --package " +
                            (dir_ / "pkg").string() + " --data " + (dir_ / "data").string() + " 2>" +
                            (dir_ / "stderr").string();
    const int status = std::system(cmd.c_str());
    // system() gives a wait status, not an exit code, so a normal exit is checked before the code
    // is taken. The captured stderr explains a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(dir_ / "stderr");
    return Read(dir_ / "data" / "outLog.txt");
  }
  static bool Has(const std::string& log, const std::string& line) {
    // The tab ends the log number and CR LF ends the line, so only a complete message matches, not
    // a part of a longer one.
    return log.find("\t" + line + "\r\n") != std::string::npos;
  }

  halltest::TempDir temp_{"gm-e2e-"};
  // Initialised from temp_, so it must stay declared after it.
  const fs::path dir_ = temp_.path();
};

TEST_F(EndToEndTest, ReleasesLoadsAndStartsTheLobbyThenSkipsTheReleaseNextTime) {
  const std::string first = Run();
  const fs::path data = dir_ / "data" / "Data";
  EXPECT_TRUE(Has(first, "[Log]GameManager: releasing the package into the data folder")) << first;
  EXPECT_TRUE(Has(first, "[Log]GameManager: loaded lobby bundle ui.u3d")) << first;
  EXPECT_TRUE(Has(first, "[Log]e2e Main.Init")) << first;
  EXPECT_TRUE(Has(first, "[Log]e2e Main.Start")) << first;
  EXPECT_TRUE(Has(first, "[Log]GameManager: loaded module bundle hall_room.u3d")) << first;
  EXPECT_TRUE(Has(first, "[Log]e2e module ok")) << first;
  EXPECT_EQ(Read(data / "buildtime.txt"), "2024-05-09 09:18:10");
  // The release copies bundles byte for byte, including the 128 bytes in front.
  EXPECT_EQ(Read(data / "ui.u3d"), Read(dir_ / "pkg" / "ui.u3d"));
  EXPECT_TRUE(fs::exists(data / "Hall" / "hall_room.u3d"));

  const std::string second = Run();
  EXPECT_TRUE(Has(second, "[Log]GameManager: build stamp unchanged, release skipped")) << second;
  // The skip must be real: no release line for a bundle, yet the script still starts from the data
  // already there.
  EXPECT_FALSE(Has(second, "[Log]GameManager: released " + (data / "ui.u3d").string())) << second;
  EXPECT_TRUE(Has(second, "[Log]e2e Main.Start")) << second;
}

TEST_F(EndToEndTest, PackWritesTheNameHeaderThatLoadingTakesOff) {
  const fs::path out = dir_ / "out" / "extra.u3d";
  const std::string cmd = std::string(HALL_BINARY_DIR) + "/hall pack " + (dir_ / "src" / "ui").string() + " " +
                          out.string() + " --name-header";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string bytes = Read(out);
  const std::string header = hostcore::EncryptionFile::HeaderOf(out.string());
  // Checked before loading, because LoadEncryption takes off as many bytes as this header has.
  ASSERT_EQ(bytes.substr(0, header.size()), header);
  engine::Engine engine;
  auto content = hostcore::EncryptionFile::LoadEncryption(out.string());
  ASSERT_TRUE(content);
  std::string error;
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(std::move(*content), error);
  ASSERT_NE(bundle, nullptr) << error;
  // The middle part comes from the output file's name, extra, not from the source folder ui.
  EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"assets/extra/hello.txt"});
}

}  // namespace
