/*
 * Checks that preferences survive a trip through their file and that log lines reach subscribers
 * whole. The preference tests share one path: setters change the copy in memory, Save writes it to
 * prefs.json, and Reset drops the copy so that the next read comes from the file. Without that
 * Reset, a getter would prove nothing about the file. The log tests use no engine; they subscribe
 * callbacks that refer to local variables, so each must be unsubscribed before those go out of
 * scope.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "tests/support/TempDir.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::Prefs;

class PrefsTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  halltest::TempDir temp{"hall-prefs-"};
  // Must stay below temp: members are initialised in declaration order, and this one reads temp.
  fs::path dir = temp.path();
  // Nothing here creates "data" by hand, so a test that writes the file itself before any Save has
  // to create the directory first.
  void SetUp() override { engine::Application::SetPersistentDataPath((dir / "data").string()); }
  // Reads the file without going through Prefs, so it shows what is on disk even while memory
  // differs. A missing file gives an empty string.
  std::string FileText() const {
    std::ifstream in(dir / "data" / "prefs.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(PrefsTest, RoundTripThroughTheFile) {
  const std::string tricky = "quote \" slash \\ tab \t nl \n ctl \x01 中文";
  Prefs::SetString("name", tricky);
  // An empty value still counts as a key. HasKey has to check it, because GetString also returns
  // "" for a missing key.
  Prefs::SetString("key with \"quotes\"", "");
  Prefs::SetInt("count", -42);
  Prefs::SetFloat("volume", 0.75f);
  Prefs::SetFloat("whole", 3.0f);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reset();  // forget the memory copy: read the file again
  EXPECT_EQ(Prefs::GetString("name"), tricky);
  EXPECT_TRUE(Prefs::HasKey("key with \"quotes\""));
  EXPECT_EQ(Prefs::GetInt("count"), -42);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.75f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("whole"), 3.0f);  // still a float, not an int
  EXPECT_EQ(Prefs::GetInt("name", 7), 7);           // another kind: the default
  EXPECT_EQ(Prefs::GetString("missing"), "");
  Prefs::DeleteKey("name");
  EXPECT_FALSE(Prefs::HasKey("name"));
  Prefs::DeleteAll();
  // Saved and read again so that the check covers the file and not just the copy in memory.
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reset();
  EXPECT_FALSE(Prefs::HasKey("count"));
}

// Every float SetFloat takes must read back, or one value would spoil the whole file.
TEST_F(PrefsTest, TinyFloatsSurviveTheFileAndKeepTheOtherKeys) {
  // The first two are subnormal, below the smallest normal float of about 1.18e-38, which is the
  // third. Conversions that report underflow as an error would reject them.
  const float tiny[] = {1e-40f, -std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()};
  for (std::size_t i = 0; i < std::size(tiny); ++i) Prefs::SetFloat("f" + std::to_string(i), tiny[i]);
  Prefs::SetString("name", "kept");
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reset();
  EXPECT_EQ(Prefs::GetString("name"), "kept");
  for (std::size_t i = 0; i < std::size(tiny); ++i)
    EXPECT_EQ(Prefs::GetFloat("f" + std::to_string(i), 7), tiny[i]) << i;
  // Written by hand: a value below the float range rounds to 0 rather than spoiling the file.
  std::ofstream(dir / "data" / "prefs.json") << "{\"a\": \"x\", \"f\": 1e-300}";
  Prefs::Reset();
  EXPECT_EQ(Prefs::GetString("a"), "x");
  // The default of 7 tells a stored 0 from a key that was lost.
  EXPECT_EQ(Prefs::GetFloat("f", 7), 0.0f);
}

TEST_F(PrefsTest, AtomicWriteLeavesNoTempAndPrivateMode) {
  Prefs::SetString("a", "1");
  ASSERT_TRUE(Prefs::Save());
  fs::path file = dir / "data" / "prefs.json";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), fs::directory_iterator()), 1) << "no temporary left";
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits, leaving read and write for the owner and nothing for group
  // or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The rename replaces the file as a whole: a reader holding the old one keeps it intact.
  std::ifstream old(file);
  Prefs::SetString("a", "2");
  ASSERT_TRUE(Prefs::Save());
  std::stringstream oldText;
  // Opened before the second Save but read after it, so a write in place would show up here as
  // "2".
  oldText << old.rdbuf();
  EXPECT_NE(oldText.str().find("\"1\""), std::string::npos);
  EXPECT_NE(FileText().find("\"2\""), std::string::npos);
}

TEST_F(PrefsTest, BadFilesStartEmptyAndQuitSaves) {
  fs::create_directories(dir / "data");
  // In turn: no text, an unclosed object, an array at the top, a broken literal, text after the
  // object, half a surrogate pair, an integer beyond 32 bits and a number beyond the float range.
  const char* bad[] = {"", "{", "[1]", "{\"a\": tru}", "{\"a\": \"x\"} trailing", "{\"a\": \"\\ud800\"}",
                       "{\"n\": 99999999999}", "{\"f\": 1e99}"};
  for (const char* text : bad) {
    std::ofstream(dir / "data" / "prefs.json") << text;
    Prefs::Reset();
    // The text with trailing characters holds a complete "a" pair, so this also shows that pairs
    // read before the error are not kept.
    EXPECT_FALSE(Prefs::HasKey("a")) << text;
  }
  // The two last escapes form one surrogate pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, the
  // emoji expected below.
  std::ofstream(dir / "data" / "prefs.json") << "{ \"a\" : \"\\u4e2d\\ud83d\\ude00\" , \"n\": 5 }";
  Prefs::Reset();
  EXPECT_EQ(Prefs::GetString("a"), "中😀");
  EXPECT_EQ(Prefs::GetInt("n"), 5);
  Prefs::SetString("b", "saved at quit");
  engine.Quit();
  EXPECT_NE(FileText().find("saved at quit"), std::string::npos);
}

TEST(Log, EverySubscriberSeesEveryWholeLineFromEveryThread) {
  constexpr int kThreads = 6, kLines = 300;
  struct Seen {
    std::mutex m;
    // Threads interleave in no fixed order, so lines are compared as a sorted collection;
    // duplicates are kept so that a line delivered twice would show.
    std::multiset<std::string> lines;
    // Number of calls now inside this subscriber; fetch_add returns the value before adding, so
    // anything but 0 means that two calls overlap.
    std::atomic<int> concurrent{0};
    bool overlapped = false;
  };
  Seen a, b;
  auto make = [](Seen& s) {
    return [&s](engine::LogLevel level, std::string_view line) {
      // Calls to one subscriber never overlap, so this needs no lock for the check.
      if (s.concurrent.fetch_add(1) != 0) s.overlapped = true;
      {
        std::lock_guard lock(s.m);
        s.lines.insert(std::string(engine::LogLevelName(level)) + "|" + std::string(line));
      }
      s.concurrent.fetch_sub(1);
    };
  };
  auto ta = engine::Log::Subscribe(make(a));
  auto tb = engine::Log::Subscribe(make(b));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        std::string line = "thread " + std::to_string(t) + " line " + std::to_string(i) + std::string(64, 'x');
        if (i % 3 == 0) engine::Log::Info(line);
        else if (i % 3 == 1) engine::Log::Warning(line);
        else engine::Log::Error(line);
      }
    });
  for (auto& th : threads) th.join();
  engine::Log::Unsubscribe(ta);
  engine::Log::Unsubscribe(tb);
  // Must reach neither subscriber: one extra line would break the exact count of 6 * 300 = 1800
  // below.
  engine::Log::Info("after unsubscribe");
  for (Seen* s : {&a, &b}) {
    EXPECT_FALSE(s->overlapped);
    ASSERT_EQ(s->lines.size(), static_cast<std::size_t>(kThreads * kLines));
    // The level follows from the line number: 4 % 3 is 1, a warning, and 299 % 3 is 2, an error.
    // The long tail makes a cut or mixed line fail the match.
    EXPECT_EQ(s->lines.count("Warning|thread 3 line 4" + std::string(64, 'x')), 1u);
    EXPECT_EQ(s->lines.count("Error|thread 5 line 299" + std::string(64, 'x')), 1u);
  }
  EXPECT_EQ(a.lines, b.lines);
}

TEST(Log, SubscriberMayUnsubscribeItselfAndItsOwnLinesAreDropped) {
  int calls = 0;
  // Captured by reference because the callback needs a token that exists only once Subscribe has
  // returned; no line is logged in between.
  engine::Log::Token token = 0;
  token = engine::Log::Subscribe([&](engine::LogLevel, std::string_view) {
    ++calls;
    engine::Log::Error("from inside");  // dropped: no recursion
    engine::Log::Unsubscribe(token);
  });
  engine::Log::Info("one");
  engine::Log::Info("two");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace enginetest
