/*
 * Runs the hall binary as a child process and judges its pack command by exit code, by stderr text
 * and by what the written bundle holds. A test that expects success fills a source folder in a
 * temporary directory, packs it through Hall and opens the result with engine::ZipArchive at the
 * offset where the bundle was told to start. Tests of refusals look for exit code 2 on bad
 * arguments and 1 on a pack that failed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/RelativeName.h"
#include "engine/ZipArchive.h"
#include "startup/EncryptionFile.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The exit code; stderr goes to `err` when given.
int Hall(const std::string& args, const fs::path& err = "/dev/null") {
  // The shell splits args at spaces, which lets one string carry several arguments, so a path
  // inside it must hold no space or shell character. Only err is quoted.
  std::string cmd = std::string(HALL_BINARY_DIR) + "/hall " + args + " >/dev/null 2>'" + err.string() + "'";
  int status = std::system(cmd.c_str());
  // The wait status is not the exit code itself: on Linux an exit with 2 arrives as 512. Anything
  // but a normal exit gives -1, which equals no code expected here.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& path) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Entry names and bytes of a bundle file.
std::vector<std::pair<std::string, std::string>> Entries(const fs::path& file, uint64_t offset = 0) {
  std::string error;
  auto archive = engine::ZipArchive::OpenFile(file.string(), offset, error);
  // A fatal ASSERT needs a void function, so the failure is recorded here and the check below
  // returns an empty list instead of using a null archive.
  EXPECT_TRUE(archive) << error;
  std::vector<std::pair<std::string, std::string>> out;
  if (!archive) return out;
  for (const auto& e : archive->entries()) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(archive->Read(e, bytes, error)) << error;
    // Archive order is kept, so comparisons against this list check the order of entries too.
    out.emplace_back(e.name, std::string(bytes.begin(), bytes.end()));
  }
  return out;
}

}  // namespace

TEST(PackCommand, PacksAFolderBehindTheOffset) {
  halltest::TempDir temp("hall_pack_cmd_");
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "src" / "ui");
  std::ofstream(dir / "src" / "ui" / "hello.txt") << "hello";
  fs::path out = dir / "out" / "lobby.u3d";
  // The out folder does not exist yet, so exit code 0 also means that pack created it.
  ASSERT_EQ(Hall("pack " + (dir / "src").string() + " " + out.string() + " --offset 128"), 0);
  std::string error;
  auto archive = engine::ZipArchive::OpenFile(out.string(), 128, error);
  ASSERT_TRUE(archive) << error;
  ASSERT_EQ(archive->entries().size(), 1u);
  // The folder under assets is the output file's name without its extension: lobby.u3d gives
  // assets/lobby, then the path below src follows.
  EXPECT_EQ(archive->entries()[0].name, "assets/lobby/ui/hello.txt");
}

TEST(PackCommand, RefusesBadArgumentsWithUsageAndMissingFoldersWithFailure) {
  struct Case {
    const char* args;
    // 2 marks arguments refused with usage, 1 a well-formed command whose work failed. The last
    // row is the only one to get past the arguments, and 1048577 is 1024 × 1024 + 1.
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

// Entries are named by their path below SRC_DIR, a link by its own name; a link whose target
// lies outside SRC_DIR, or a name that could not stay below the bundle's folder, fails the
// pack with a line naming it and leaves no output file.
TEST(PackCommand, LinksAndNamesStayBelowTheFolder) {
  halltest::TempDir temp("hall_pack_links_");
  const fs::path& dir = temp.path();
  using Setup = void (*)(const fs::path& src, const fs::path& outside);
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the folders are handed in
    // as parameters.
    Setup setup;
    std::vector<std::pair<std::string, std::string>> entries;  // on success
    // Null means the pack must succeed and entries is compared; otherwise entries is ignored.
    const char* refusal;                                     // on failure: stderr holds it
  } cases[] = {
      {"a relative link to a file inside",
       [](const fs::path& src, const fs::path&) { fs::create_symlink("../data/a.txt", src / "ui" / "alias.txt"); },
       {{"assets/o/data/a.txt", "A"}, {"assets/o/ui/alias.txt", "A"}}, nullptr},
      {"an absolute link to a file inside",
       [](const fs::path& src, const fs::path&) { fs::create_symlink(src / "data" / "a.txt", src / "abs.txt"); },
       {{"assets/o/abs.txt", "A"}, {"assets/o/data/a.txt", "A"}}, nullptr},
      {"a link to a folder inside is not followed",
       [](const fs::path& src, const fs::path&) { fs::create_directory_symlink("data", src / "again"); },
       {{"assets/o/data/a.txt", "A"}}, nullptr},
      {"an absolute link to a file outside",
       [](const fs::path& src, const fs::path& outside) { fs::create_symlink(outside / "secret.txt", src / "host"); },
       {}, "/host: a link leading outside"},
      {"a relative link climbing out",
       [](const fs::path& src, const fs::path&) { fs::create_symlink("../../outside/secret.txt", src / "ui" / "up"); },
       {}, "/ui/up: a link leading outside"},
      {"a link to a folder outside",
       [](const fs::path& src, const fs::path& outside) { fs::create_directory_symlink(outside, src / "ext"); }, {},
       "/ext: a link leading outside"},
      {"a link inside that leads on to one outside",
       [](const fs::path& src, const fs::path&) {
         // The refusal must name first, although its direct target lies inside src: the chain has
         // to be followed to its end, first to second to outside/secret.txt.
         fs::create_symlink("second", src / "first");
         fs::create_symlink("../outside/secret.txt", src / "second");
       },
       {}, "/first: a link leading outside"},
      {"a backslash in a file name",
       [](const fs::path& src, const fs::path&) { std::ofstream(src / "ui" / "a\\b.txt") << "x"; }, {},
       "(backslash in name)"},
  };
  // A sibling of src, so ../outside from src and ../../outside from src/ui both reach it. It is
  // made once and serves all cases.
  fs::create_directories(dir / "outside");
  std::ofstream(dir / "outside" / "secret.txt") << "secret";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path src = dir / "src", out = dir / "out" / "o.u3d";
    // remove_all deletes symlinks themselves and does not follow them, so clearing src leaves the
    // outside folder whole for the next case.
    fs::remove_all(src);
    // Without this, a bundle from an earlier case would still be there when a refusal is checked
    // to leave no output.
    fs::remove_all(dir / "out");
    fs::create_directories(src / "data");
    // Stays empty in some cases, whose expected entries show that an empty folder adds none.
    fs::create_directories(src / "ui");
    std::ofstream(src / "data" / "a.txt") << "A";
    c.setup(src, dir / "outside");
    const int code = Hall("pack " + src.string() + " " + out.string(), dir / "stderr");
    if (c.refusal) {
      EXPECT_EQ(code, 1);
      EXPECT_FALSE(fs::exists(out));
      const std::string err = Read(dir / "stderr");
      EXPECT_NE(err.find(c.refusal), std::string::npos) << err;
      continue;
    }
    ASSERT_EQ(code, 0) << Read(dir / "stderr");
    const auto entries = Entries(out);
    EXPECT_EQ(entries, c.entries);
    for (const auto& [name, bytes] : entries) EXPECT_FALSE(engine::RelativeNameRefusal(name)) << name;
  }
}

// A bundle is a build product others read: with or without the name header, its mode is
// what the umask leaves of 0666.
TEST(PackCommand, BundlesTakeTheirModeFromTheUmask) {
  halltest::TempDir temp("hall_pack_mode_");
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "src");
  std::ofstream(dir / "src" / "a.txt") << "A";
  // umask can only be read by setting it, hence the call with 0. The child process inherits the
  // value set in the loop.
  const mode_t before = ::umask(0);
  for (const mode_t mask : {mode_t(022), mode_t(027)}) {
    ::umask(mask);
    for (const char* flags : {"", " --name-header", " --offset 128"}) {
      // to_string prints decimal, so mask 022 shows as 18 and 027 as 23.
      SCOPED_TRACE(std::string(flags) + " under umask " + std::to_string(mask));
      const fs::path out = dir / "named.u3d";
      // Overwriting an existing file would keep its old mode, so each round must create the file
      // anew.
      fs::remove(out);
      ASSERT_EQ(Hall("pack " + (dir / "src").string() + " " + out.string() + flags), 0);
      struct stat st {};
      ASSERT_EQ(::stat(out.c_str(), &st), 0);
      // Mask 022 leaves 0644 and mask 027 leaves 0640.
      EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
  }
  ::umask(before);
  // The header still comes first, and what follows it is the bundle.
  const fs::path out = dir / "named.u3d";
  // Replaces the bundle that the last round wrote with --offset 128.
  ASSERT_EQ(Hall("pack " + (dir / "src").string() + " " + out.string() + " --name-header"), 0);
  const std::string header = hostcore::EncryptionFile::HeaderOf(out.string());
  ASSERT_EQ(Read(out).substr(0, header.size()), header);
  // The header's length is the offset at which the archive begins, so it is taken from the string
  // and not written as a number.
  EXPECT_EQ(Entries(out, header.size()), (std::vector<std::pair<std::string, std::string>>{{"assets/named/a.txt", "A"}}));
}
