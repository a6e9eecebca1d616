/*
 * Runs Util's file helpers on real files and links in a temporary root, with a second folder
 * outside it that must stay unchanged. The first two tests fix which paths the writing and
 * deleting calls refuse; the others cover what the calls do inside the root, including missing
 * files and folders. Spit and Slurp prepare and inspect files separately from the call under test,
 * so an error in a Util writer is not hidden by a matching one in a reader.
 */
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "startup/Util.h"
#include "UtilFixture.h"

namespace utiltest {
namespace {

using hostcore::Util;

class FilesTest : public UtilTest {
 protected:
  // keep.txt is the sole entry of the outside folder; the refusal test counts on exactly one entry
  // being there.
  void SetUp() override {
    UtilTest::SetUp();
    Spit(outside_ + "/keep.txt", "keep");
  }
  // Must be declared before outside_, whose initializer reads it: members are initialized in
  // declaration order.
  halltest::TempDir outsideDir_{"util_outside_"};
  std::string outside_ = outsideDir_.str();
};

TEST_F(FilesTest, WritersAndDestroyersRefuseEverythingOutsideTheWritableRoot) {
  Spit(Path("keep.txt"), "root file");
  fs::create_directory_symlink(outside_, Path("link"));
  // Links whose targets do not exist yet: writing through one would create its target outside.
  fs::create_symlink(outside_ + "/new.txt", Path("dangling"));
  // A relative link target is resolved from the folder holding the link, so this one leads outside
  // only because both temporary folders share a parent.
  fs::create_symlink("../" + fs::path(outside_).filename().string() + "/rel.txt", Path("reldangling"));
  fs::create_symlink(outside_ + "/newdir", Path("danglingdir"));
  // Some paths are outside by their text, others only once "..", or a link, is resolved. The last
  // one needs its explicit length of 16, since a plain literal would end at the NUL and lose the
  // part that leads back inside.
  const std::vector<std::string> paths = {
      "", "/", outside_, outside_ + "/keep.txt", outside_ + "/", Path("../") + fs::path(outside_).filename().string(),
      Path("link"), Path("link/keep.txt"), "relative/path.txt", Path("dangling"), Path("reldangling"),
      Path("danglingdir/file.txt"),
      // The system reads a path only up to a NUL; what follows it must not bring the path back inside.
      outside_ + std::string("/new.txt\0/../../", 16) + fs::path(root_).filename().string() + "/x.txt"};
  using Op = std::function<void(const std::string&)>;
  // A refusal must not throw, as an exception would end the test. CreateDirectory gets "/sub/"
  // appended because it creates only the part up to the last slash. "RenameFile onto" moves the
  // root's keep.txt, so the content check below also shows that the source stayed in place.
  const std::vector<std::pair<const char*, Op>> ops = {
      {"DeleteDirectory", [](const std::string& p) { Util::DeleteDirectory(p); }},
      {"ClearDirectory", [](const std::string& p) { Util::ClearDirectory(p); }},
      {"DeleteSomeKindFiles", [](const std::string& p) { Util::DeleteSomeKindFiles(p, "*", true); }},
      {"DeleteFile", [](const std::string& p) { Util::DeleteFile(p); }},
      {"RemoveFile", [](const std::string& p) { Util::RemoveFile(p); }},
      {"RenameFile from", [](const std::string& p) { EXPECT_FALSE(Util::RenameFile(p, p + ".moved")); }},
      {"RenameFile onto", [this](const std::string& p) { EXPECT_FALSE(Util::RenameFile(Path("keep.txt"), p)); }},
      {"WriteFile", [](const std::string& p) { Util::WriteFile(p, "x"); }},
      {"WriteBytes", [](const std::string& p) { Util::WriteBytes(p, {1, 2}); }},
      {"WriteAllLines", [](const std::string& p) { Util::WriteAllLines(p, {"x"}); }},
      {"CreateDirectory", [](const std::string& p) { Util::CreateDirectory(p + "/sub/"); }},
      {"SaveFileByXXTea", [](const std::string& p) { EXPECT_FALSE(Util::SaveFileByXXTea(p, "secret")); }},
  };
  // Nothing is reset between rounds, so each refused call must leave both folders as the next one
  // expects them.
  for (const auto& [name, op] : ops) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(std::string(name) + " \"" + path + "\"");
      const std::size_t before = LogCount();
      op(path);
      EXPECT_GT(LogCount(), before) << "the refusal is logged";
      EXPECT_EQ(Slurp(outside_ + "/keep.txt"), "keep");
      // Catches anything created through a link, such as new.txt, rel.txt or newdir, even when
      // keep.txt itself is intact.
      EXPECT_EQ(std::distance(fs::directory_iterator(outside_), fs::directory_iterator()), 1);
      EXPECT_EQ(Slurp(Path("keep.txt")), "root file");
    }
  }
  EXPECT_TRUE(Logged("refused"));
}

TEST_F(FilesTest, TheWritableRootItselfMayBeCleanedButNotRemoved) {
  Spit(Path("a.tmp"), "1");
  Spit(Path("b.txt"), "2");
  // Removing and clearing are refused for the root, spelled with or without a final slash, while
  // deleting by pattern is allowed there.
  Util::DeleteDirectory(root_);
  Util::ClearDirectory(root_ + "/");
  EXPECT_TRUE(fs::exists(Path("a.tmp")));
  Util::DeleteSomeKindFiles(root_, "*.tmp", false);
  EXPECT_FALSE(fs::exists(Path("a.tmp")));
  EXPECT_TRUE(fs::exists(Path("b.txt")));
}

TEST_F(FilesTest, WritersCreateTheirFolderAndReadersGiveItBack) {
  Util::WriteFile(Path("Data/deep/t.txt"), "中文 text");
  EXPECT_EQ(Slurp(Path("Data/deep/t.txt")), "中文 text");
  EXPECT_EQ(Util::ReadFile(Path("Data/deep/t.txt")), "中文 text");
  // The second text is shorter than the first, 5 bytes against 11, so a write that did not
  // truncate would leave old bytes at the end.
  Util::WriteFile(Path("Data/deep/t.txt"), "short");
  EXPECT_EQ(Util::ReadFile(Path("Data/deep/t.txt")), "short");

  Util::WriteBytes(Path("UserData/b.bin"), {0, 255, 7});
  EXPECT_EQ(Util::ReadBytes(Path("UserData/b.bin")), (Util::Bytes{0, 255, 7}));

  // A missing file reads as empty text but as nullopt in the byte version; only the latter tells
  // it from an empty file.
  EXPECT_EQ(Util::ReadFile(Path("none.txt")), "");
  EXPECT_EQ(Util::ReadBytes(Path("none.bin")), std::nullopt);
  EXPECT_TRUE(Util::HasFile(Path("UserData/b.bin")));
  EXPECT_FALSE(Util::HasFile(Path("UserData")));
}

TEST_F(FilesTest, CreateDirectoryMakesTheFolderOfThePath) {
  // Whatever follows the last slash counts as a file name and is not created. With a final slash,
  // as in "c/d/", the whole path is folders.
  Util::CreateDirectory(Path("a/b/file.txt"));
  EXPECT_TRUE(fs::is_directory(Path("a/b")));
  EXPECT_FALSE(fs::exists(Path("a/b/file.txt")));
  Util::CreateDirectory(Path("c/d/"));
  EXPECT_TRUE(fs::is_directory(Path("c/d")));
}

TEST_F(FilesTest, WriteAllLinesEndsEveryLineWithLineFeedAndNeedsItsFolder) {
  Util::WriteAllLines(Path("lines.txt"), {"a", "", "中"});
  EXPECT_EQ(Slurp(Path("lines.txt")), "a\n\n中\n");
  // Unlike WriteFile, this call does not create the folder and raises instead.
  EXPECT_THROW(Util::WriteAllLines(Path("missing/lines.txt"), {"a"}), std::exception);
}

TEST_F(FilesTest, ReadFileHonoursTheByteOrderMark) {
  // Cases with zero bytes carry explicit lengths. The UTF-32LE mark FF FE 00 00 begins with the
  // UTF-16LE mark FF FE, so the longer one has to be tried first. Without a mark the bytes are
  // read as UTF-8, where the invalid FF becomes U+FFFD.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\xEF\xBB\xBF" "abc", "abc"},
      {std::string("\xFF\xFE" "a\0\x2D\x4E", 6), "a中"},
      {std::string("\xFE\xFF\0a\x4E\x2D", 6), "a中"},
      {std::string("\xFF\xFE\0\0" "a\0\0\0", 8), "a"},
      {std::string("\0\0\xFE\xFF\0\0\0a", 8), "a"},
      {"plain 中", "plain 中"},
      {"bad \xFF!", "bad \xEF\xBF\xBD!"},
  };
  for (const auto& c : cases) {
    Spit(Path("bom.txt"), c.bytes);
    EXPECT_EQ(Util::ReadFile(Path("bom.txt")), c.text);
  }
}

TEST_F(FilesTest, DeleteFileAndRemoveFileRemoveOnlyThatFile) {
  Spit(Path("x.txt"), "x");
  Spit(Path("y.txt"), "y");
  Util::DeleteFile(Path("x.txt"));
  // Deleting a file that is already gone is not an error.
  Util::DeleteFile(Path("x.txt"));
  Util::RemoveFile(Path("y.txt"));
  EXPECT_FALSE(fs::exists(Path("x.txt")));
  EXPECT_FALSE(fs::exists(Path("y.txt")));

  // On Windows the file first moves aside to ".del"; nothing is left behind either way.
  engine::Application::SetPlatform(engine::RuntimePlatform::WindowsPlayer);
  Spit(Path("w.txt"), "w");
  Util::RemoveFile(Path("w.txt"));
  // The platform is set through a static call rather than on the fixture, so it is put back before
  // the checks.
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(fs::exists(Path("w.txt")));
  EXPECT_FALSE(fs::exists(Path("w.txt.del")));
}

TEST_F(FilesTest, RenameFileReplacesTheTargetAndFailsWithoutSource) {
  Spit(Path("from.txt"), "new");
  Spit(Path("to.txt"), "old");
  EXPECT_TRUE(Util::RenameFile(Path("from.txt"), Path("to.txt")));
  EXPECT_EQ(Slurp(Path("to.txt")), "new");
  EXPECT_FALSE(fs::exists(Path("from.txt")));

  // The source went away with the first rename; a failed rename must leave the existing target
  // alone.
  EXPECT_FALSE(Util::RenameFile(Path("from.txt"), Path("to.txt")));
  EXPECT_EQ(Slurp(Path("to.txt")), "new");

  fs::create_directory(Path("dir"));
  fs::create_directory(Path("dir/inside"));
  Spit(Path("src.txt"), "s");
  // A folder is not replaced by a file, and the source survives the failure.
  EXPECT_FALSE(Util::RenameFile(Path("src.txt"), Path("dir")));
  EXPECT_EQ(Slurp(Path("src.txt")), "s");
}

TEST_F(FilesTest, DeleteAndClearDirectory) {
  Util::WriteFile(Path("d/e/f.txt"), "f");
  // Clearing removes subfolders with their contents, here e and f.txt, but keeps the folder
  // itself.
  Util::ClearDirectory(Path("d"));
  EXPECT_TRUE(fs::is_directory(Path("d")));
  EXPECT_TRUE(fs::is_empty(Path("d")));
  Util::DeleteDirectory(Path("d"));
  EXPECT_FALSE(fs::exists(Path("d")));
  Util::DeleteDirectory(Path("d"));
}

TEST_F(FilesTest, DeleteSomeKindFilesByPatternAndDepth) {
  for (const char* f : {"top.log", "top.txt", "a.log.bak", "s/mid.log", "s/t/deep.log", "s/t/deep.txt"})
    Util::WriteFile(Path(std::string("k/") + f), "x");
  // The pattern must match the whole name, so "*.log" leaves a.log.bak, and without the recursive
  // flag s/mid.log stays too.
  Util::DeleteSomeKindFiles(Path("k"), "*.log", false);
  EXPECT_FALSE(fs::exists(Path("k/top.log")));
  EXPECT_TRUE(fs::exists(Path("k/a.log.bak")));
  EXPECT_TRUE(fs::exists(Path("k/s/mid.log")));
  // "?" stands for one character, so "*.lo?" matches both remaining .log files at their different
  // depths.
  Util::DeleteSomeKindFiles(Path("k"), "*.lo?", true);
  EXPECT_FALSE(fs::exists(Path("k/s/mid.log")));
  EXPECT_FALSE(fs::exists(Path("k/s/t/deep.log")));
  EXPECT_TRUE(fs::exists(Path("k/s/t/deep.txt")));
  EXPECT_TRUE(fs::exists(Path("k/top.txt")));

  // A missing folder is created rather than reported.
  Util::DeleteSomeKindFiles(Path("fresh/sub"), "*", true);
  EXPECT_TRUE(fs::is_directory(Path("fresh/sub")));
}

TEST_F(FilesTest, ListingAndSizingFilesOfOneFolder) {
  Util::WriteFile(Path("l/a.u3d"), "12345");
  Util::WriteFile(Path("l/b.u3d"), "123");
  Util::WriteFile(Path("l/c.txt"), "1");
  Util::WriteFile(Path("l/sub/d.u3d"), "1234567");
  auto names = Util::GetAllFileNameWithExtension(Path("l"), "*.u3d");
  ASSERT_TRUE(names.has_value());
  // Sorted because the comparison should not depend on the order in which the folder is listed.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"a.u3d", "b.u3d"}));
  EXPECT_EQ(Util::GetAllFileNameWithExtension(Path("nowhere"), "*"), std::nullopt);

  // 5 + 3 bytes; the 7 bytes in the subfolder are not counted.
  EXPECT_EQ(Util::GetFilesSizeEndsWith(Path("l"), ".u3d"), 8);
  // The ending is compared with the path, not just the file name, so it may contain a slash. The
  // comparison is case-sensitive, as ".U3D" finds nothing.
  EXPECT_EQ(Util::GetFilesSizeEndsWith(Path("l/"), "l/a.u3d"), 5);
  EXPECT_EQ(Util::GetFilesSizeEndsWith(Path("l"), ".U3D"), 0);
  // Sizing a missing folder creates it and gives 0, whereas listing one gives nullopt.
  EXPECT_EQ(Util::GetFilesSizeEndsWith(Path("made/here"), ".u3d"), 0);
  EXPECT_TRUE(fs::is_directory(Path("made/here")));
}

}  // namespace
}  // namespace utiltest
