// The list file parser, the confinement of file names, the bundle file header and file URLs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameManagerFixture.h"
#include "engine/WebRequest.h"
#include "startup/AssetsList.h"
#include "startup/EncryptionFile.h"
#include "startup/PathGuard.h"

namespace {

using hostcore::AssetsList;
using hostcore::EncryptionFile;
using Entries = std::vector<AssetsList::Entry>;

// Feeds small inputs with known answers to the parsers and file helpers the startup code relies
// on. List parsing, name checks and URL parsing need no engine and run as plain tests over literal
// cases. Web requests and bundle headers run on the GameManagerFixture, which supplies real
// folders, a stepped engine and the captured log. Many cases are malformed on purpose and fix what
// a caller gets back: an ignored entry, an empty result or an error on the request.
TEST(AssetsList, ParsesEntriesAsTheHostReadsThem) {
  struct Case {
    const char* what;
    std::string text;
    Entries entries;
  } cases[] = {
      {"blank before = stays in the key", "a.u3d =1", {{"a.u3d ", "1"}}},
      {"value trimmed, cut at its one comma", "a.u3d= 12,34 ", {{"a.u3d", "12"}}},
      {"two commas keep the whole value", "a.u3d=1,2,3", {{"a.u3d", "1,2,3"}}},
      {"two = and none are ignored", "a=b=c\nabc\nb.u3d=2", {{"b.u3d", "2"}}},
      {"a repeated key keeps its place and takes the last value", "a=1\nb=2\na=3", {{"a", "3"}, {"b", "2"}}},
      {"CRLF lines", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
      {"a key before CR-LF keeps no CR", "a.u3d=\r\n", {{"a.u3d", ""}}},
      {"UTF-8 byte-order mark",
       "\xEF\xBB\xBF"
       "a.u3d=1\nb.u3d=2",
       {{"a.u3d", "1"}, {"b.u3d", "2"}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    const AssetsList list = AssetsList::Parse(c.text);
    EXPECT_EQ(list.entries(), c.entries) << c.what;
    EXPECT_FALSE(list.encrypted()) << c.what;
  }
  EXPECT_TRUE(AssetsList::Parse("[Encryption]\na.u3d=1").encrypted());
  // The marker line sets the flag and is not itself an entry.
  EXPECT_EQ(AssetsList::Parse("[Encryption]\na.u3d=1").entries(), (Entries{{"a.u3d", "1"}}));
}

// Refusal answers with a value for a bad name and with nothing for a good one. Dots matter only
// when they make up a whole path segment, so \"..\" is refused while \"..a.u3d\" and \"a..u3d\"
// pass.
TEST(PathGuard, RefusesNamesThatLeaveTheFolder) {
  for (std::string bad : {"/etc/passwd", "../x.u3d", "a/../../x.u3d", "..", "a\\b.u3d", "C:x.u3d", "c:/x.u3d", "",
                          "a//b.u3d", "./a.u3d", "a/"})
    EXPECT_TRUE(hostcore::PathGuard::Refusal(bad)) << bad;
  // The length of 6 is given because the plain string constructor would stop at the embedded zero
  // and test just \"a\".
  EXPECT_TRUE(hostcore::PathGuard::Refusal(std::string("a\0.u3d", 6)));
  for (std::string good : {"a.u3d", "Hall/h.u3d", "..a.u3d", "a..u3d", "大厅.u3d"})
    EXPECT_FALSE(hostcore::PathGuard::Refusal(good)) << good;
  EXPECT_EQ(hostcore::PathGuard::Join("/d/", "Hall/h.u3d", "t"), "/d/Hall/h.u3d");
  // Join runs the same check and gives no path for a refused name, so callers must test the result
  // before using it.
  EXPECT_FALSE(hostcore::PathGuard::Join("/d/", "../h.u3d", "t"));
}

TEST(WebRequestUrl, FileUrlsGiveTheirLocalPath) {
  using engine::WebRequest;
  EXPECT_EQ(WebRequest::FilePathOf("file:///a/b.u3d"), "/a/b.u3d");
  EXPECT_EQ(WebRequest::FilePathOf("file:////a/b.u3d"), "/a/b.u3d");  // "file:///" + an absolute path
  // The scheme is matched without regard to case, and localhost counts as this machine; another
  // host below does not.
  EXPECT_EQ(WebRequest::FilePathOf("FILE://localhost/a"), "/a");
  EXPECT_FALSE(WebRequest::FilePathOf("file://server/a"));
  EXPECT_FALSE(WebRequest::FilePathOf("http://host/a"));
  EXPECT_FALSE(WebRequest::FilePathOf("/a/b"));
}

// Adds nothing to the fixture but a suite name, which also goes into the temporary folder's name.
class WebRequestTest : public GameManagerFixture {};

TEST_F(WebRequestTest, AnswersInALaterFrameWithBodyOrError) {
  WriteText(pkg() / "a.txt", "\xEF\xBB\xBFhello");
  // pkg() is absolute, so the URL has four slashes, the form with an extra one that FilePathOf
  // accepts.
  const std::string base = "file:///" + pkg().string() + "/";
  auto ok = engine::WebRequest::Get(base + "a.txt");
  auto missing = engine::WebRequest::Get(base + "none.txt");
  auto other = engine::WebRequest::Get("https://example.invalid/a.txt");
  // Get only queues the work: no answer may be there before a frame has run.
  EXPECT_FALSE(ok->isDone());
  Step();
  ASSERT_TRUE(ok->isDone());
  EXPECT_EQ(ok->error(), "");
  // data() keeps the 3 bytes of the byte-order mark before the 5 letters, while text() drops them.
  EXPECT_EQ(ok->data().size(), 8u);
  EXPECT_EQ(ok->text(), "hello");
  EXPECT_TRUE(missing->isError());
  EXPECT_TRUE(missing->data().empty());
  EXPECT_TRUE(other->isError());
}

TEST_F(WebRequestTest, RefusesABodyAboveTheCapBeforeReading) {
  WriteText(pkg() / "big.bin", std::string(100, 'x'));
  const std::size_t old = engine::WebRequest::MaxBytes();
  // One byte below the file's 100, so the request is just over the cap.
  engine::WebRequest::SetMaxBytes(99);
  auto request = engine::WebRequest::Get("file://" + pkg().string() + "/big.bin");
  Step();
  // The cap is shared by all requests, so it is put back before any check can fail.
  engine::WebRequest::SetMaxBytes(old);
  EXPECT_TRUE(request->isError());
  EXPECT_NE(request->error().find("limit"), std::string::npos);
}

class EncryptionFileTest : public GameManagerFixture {
 protected:
  std::string Path(const std::string& name) { return (data() / name).string(); }
};

TEST_F(EncryptionFileTest, HeaderComesFromTheFileName) {
  // Frozen with the built-in key: the scrambled units of "lobby.u3d" (a matching letter gives 0).
  EXPECT_EQ(EncryptionFile::HeaderOf("/x/lobby.u3d"), std::string("\x38\x0a\x00\x10\x10\x56\x56\x7b\x05", 9));
  // The folder part doesn't count: \"abc.u3d\" alone has 7 letters.
  EXPECT_EQ(EncryptionFile::HeaderOf("dir/abc.u3d").size(), 7u);  // ASCII: one byte per letter
  // This name has 6 letters, two of them outside ASCII.
  EXPECT_GT(EncryptionFile::HeaderOf("大厅.u3d").size(), 6u);     // more bytes than letters
  const std::string text = "大厅 hall";
  EXPECT_EQ(EncryptionFile::TextDecrypt(EncryptionFile::TextEncrypt(text, "k3y"), "k3y"), text);
  EXPECT_EQ(EncryptionFile::TextEncrypt(text, ""), text);
}

TEST_F(EncryptionFileTest, SaveAddsTheHeaderOnceAndLoadTakesItOff) {
  const std::string content = std::string("PK\x03\x04", 4) + std::string(40, 'z');
  for (const std::string name : {"abc.u3d", "大厅.u3d"}) {
    WriteText(Path(name), content);
    EncryptionFile::SaveEncryption(Path(name));
    // The second save must recognise the header already in place, leave the file alone and log
    // that it did.
    EncryptionFile::SaveEncryption(Path(name));
    // HeaderOf gets the bare name here and the full path inside the saves; both give the same
    // header.
    EXPECT_EQ(ReadText(Path(name)), EncryptionFile::HeaderOf(name) + content) << name;
    EXPECT_TRUE(Logged("[Log]已经加过密：" + Path(name))) << name;
    EXPECT_EQ(EncryptionFile::LoadEncryption(Path(name)), EncryptionFile::Bytes(content.begin(), content.end()));
  }
  for (const auto& entry : std::filesystem::directory_iterator(data()))
    EXPECT_EQ(entry.path().extension(), ".u3d") << "temporary file left: " << entry.path();
}

TEST_F(EncryptionFileTest, MissingAndShortFilesGiveNothing) {
  EXPECT_FALSE(EncryptionFile::LoadEncryption(Path("none.u3d")));
  EXPECT_TRUE(Logged("[Log](EncryptionFile)文件不存在：" + Path("none.u3d")));
  // Saving a missing file must not create one.
  EncryptionFile::SaveEncryption(Path("none.u3d"));
  EXPECT_FALSE(Exists(Path("none.u3d")));
  // The name has 10 ASCII letters and so a 10 byte header, more than the 3 bytes in the file.
  WriteText(Path("abcdef.u3d"), "abc");
  EXPECT_FALSE(EncryptionFile::LoadEncryption(Path("abcdef.u3d")));
  // A renamed file loses as many bytes as the new name's header has, compared or not.
  WriteText(Path("ab.u3d"), "0123456789");
  // \"ab.u3d\" has a 6 byte header, so 6 of the 10 bytes go and 4 remain.
  EXPECT_EQ(EncryptionFile::LoadEncryption(Path("ab.u3d")), EncryptionFile::Bytes({'6', '7', '8', '9'}));
}

}  // namespace
