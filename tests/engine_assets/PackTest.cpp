/*
 * Packs small folders into bundles and opens them again as zip archives, checking entry names,
 * their order, content and the leading offset. Each test works in its own temporary folder, and
 * reading back goes through the engine's archive reader, so writer and reader must agree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/BundleWriter.h"
#include "engine/ZipArchive.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::BundleWriter;

namespace {

// A small source folder inside `root`.
fs::path MakeSource(const fs::path& root) {
  fs::path dir = root / "src";
  fs::create_directories(dir / "ui" / "Icons");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before packing starts.
  std::ofstream(dir / "main.lua") << "print('hi')";
  std::ofstream(dir / "ui" / "Icons" / "b.txt") << "b";
  std::ofstream(dir / "ui" / "a.txt") << "a";
  return dir;
}

}  // namespace

TEST(Pack, StoresFilesUnderTheBundleFolderInSortedOrder) {
  halltest::TempDir temp("hall_pack_");
  fs::path src = MakeSource(temp.path());
  fs::path out = temp.path() / "out" / "hall_lua.u3d";
  std::string error;
  // The "out" folder does not exist yet; packing has to create it.
  ASSERT_TRUE(BundleWriter::PackFolder(src, out, 0, error)) << error;
  auto archive = engine::ZipArchive::OpenFile(out.string(), 0, error);
  ASSERT_TRUE(archive) << error;
  std::vector<std::string> names;
  for (const auto& e : archive->entries()) names.push_back(e.name);
  // The folder under assets comes from the output name, hall_lua.u3d, not from "src". Sorting is
  // by byte value, so "ui/Icons" precedes "ui/a.txt" because 'I' (0x49) is below 'a' (0x61).
  std::vector<std::string> expected = {"assets/hall_lua/main.lua", "assets/hall_lua/ui/Icons/b.txt",
                                       "assets/hall_lua/ui/a.txt"};
  EXPECT_EQ(names, expected);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(archive->Read(archive->entries()[0], bytes, error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "print('hi')");
}

TEST(Pack, SameInputGivesTheSameBytesAndTheOffsetIsZeros) {
  halltest::TempDir temp("hall_pack_");
  fs::path src = MakeSource(temp.path());
  fs::path dir = temp.path() / "det";
  std::string error;
  // Both outputs are called b.u3d and differ only by folder, since the file name becomes part of
  // the entry paths and would change the bytes.
  ASSERT_TRUE(BundleWriter::PackFolder(src, dir / "1" / "b.u3d", 128, error)) << error;
  // Touch the files so only their content, not their times, could differ.
  fs::last_write_time(src / "main.lua", fs::file_time_type::clock::now() - std::chrono::hours(5));
  ASSERT_TRUE(BundleWriter::PackFolder(src, dir / "2" / "b.u3d", 128, error)) << error;
  auto one = halltest::ReadWholeFile(dir / "1" / "b.u3d");
  EXPECT_EQ(one, halltest::ReadWholeFile(dir / "2" / "b.u3d"));
  ASSERT_GT(one.size(), 128u);
  EXPECT_EQ(std::vector<uint8_t>(one.begin(), one.begin() + 128), std::vector<uint8_t>(128, 0));
  // The archive begins after the 128 zero bytes, so it is opened with the offset it was packed
  // with.
  EXPECT_TRUE(engine::ZipArchive::OpenFile((dir / "1" / "b.u3d").string(), 128, error)) << error;
}

TEST(Pack, BundleNameDropsOnlyATrailingExtension) {
  EXPECT_EQ(BundleWriter::BundleNameOf("out/hall_lua.u3d"), "hall_lua");
  // Another extension stays part of the name; only one trailing .u3d is removed, as the next case
  // shows.
  EXPECT_EQ(BundleWriter::BundleNameOf("Logo.mp4"), "Logo.mp4");
  EXPECT_EQ(BundleWriter::BundleNameOf("a.u3d.u3d"), "a.u3d");
  std::string error;
  EXPECT_FALSE(BundleWriter::PackFolder("/nonexistent-folder", "x.u3d", 0, error));
}

TEST(Pack, EmptyFolderStillGivesAnOpenableBundle) {
  halltest::TempDir temp("hall_pack_empty_");
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "src");
  std::string error;
  ASSERT_TRUE(BundleWriter::PackFolder(dir / "src", dir / "empty.u3d", 0, error)) << error;
  auto archive = engine::ZipArchive::OpenFile((dir / "empty.u3d").string(), 0, error);
  ASSERT_TRUE(archive) << error;
  // An empty source is a success with no entries, unlike the missing folder above, which is an
  // error.
  EXPECT_TRUE(archive->entries().empty());
}
