#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ZipArchive.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

int Hall(const std::string& args) {
  std::string cmd = std::string(HALL_BINARY_DIR) + "/hall " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(PackCommand, PacksAFolderBehindTheOffset) {
  halltest::TempDir temp("hall_pack_cmd_");
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "src" / "ui");
  std::ofstream(dir / "src" / "ui" / "hello.txt") << "hello";
  fs::path out = dir / "out" / "lobby.u3d";
  ASSERT_EQ(Hall("pack " + (dir / "src").string() + " " + out.string() + " --offset 128"), 0);
  std::string error;
  auto archive = engine::ZipArchive::OpenFile(out.string(), 128, error);
  ASSERT_TRUE(archive) << error;
  ASSERT_EQ(archive->entries().size(), 1u);
  EXPECT_EQ(archive->entries()[0].name, "assets/lobby/ui/hello.txt");
}

TEST(PackCommand, RefusesBadArgumentsWithUsageAndMissingFoldersWithFailure) {
  struct Case {
    const char* args;
    int code;
  } cases[] = {{"pack", 2},
               {"pack only-one", 2},
               {"pack a b c", 2},
               {"pack a b --offset", 2},
               {"pack a b --offset x12", 2},
               {"pack a b --offset -1", 2},
               {"pack a b --offset 1048577", 2},
               {"pack a b --unknown", 2},
               {"pack /nonexistent-hall-folder /tmp/never.u3d", 1}};
  for (const auto& c : cases) EXPECT_EQ(Hall(c.args), c.code) << c.args;
}
