#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "engine/Node.h"
#include "startup/LogFile.h"
#include "startup/Main.h"
#include "tests/support/Files.h"

using hostcore::TickCounter;
using hostcore::Util;

namespace {

using halltest::ReadWholeFile;

std::vector<std::string> SplitCrlf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  EXPECT_EQ(at, text.size()) << "text after the last \\r\\n";
  return lines;
}

const std::regex kHeader(R"(\d{1,4}\|\d{4}/\d{1,2}/\d{1,2} \d{1,2}:\d{2}:\d{2})");

using LogTest = HostFixture;

TEST_F(LogTest, LogNumberIsCentisecondsModuloTenThousand) {
  const std::pair<std::int64_t, int> cases[] = {{1234567, 3456}, {99999, 9999}, {100009, 0}, {9, 0}, {-50, 0}};
  for (auto [ms, n] : cases) EXPECT_EQ(TickCounter::LogNumberOf(ms), n) << ms;
}

TEST_F(LogTest, LevelsCarryNumberTabAndTagAtTheirLevels) {
  TickCounter::Drive(1234567);
  Util::Log("msg");
  Util::LogWarning("careful");
  Util::LogError("bad");  // a device (the desktop player) logs errors at the plain level
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
  Util::LogError("bad in editor");
  const auto lines = Logged();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "3456\t[Log]msg");
  EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
  EXPECT_EQ(lines[1].text, "3456\t[Warn]careful");
  EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(lines[2].text, "3456\t[Error]bad");
  EXPECT_EQ(lines[2].level, engine::LogLevel::Info);
  EXPECT_EQ(lines[3].level, engine::LogLevel::Error);
}

TEST_F(LogTest, LogExceptionPrefersTheInnerError) {
  try {
    try {
      throw std::runtime_error("inner");
    } catch (...) {
      std::throw_with_nested(std::logic_error("outer"));
    }
  } catch (const std::exception& e) {
    Util::LogException(e);
  }
  Util::LogException(std::make_exception_ptr(std::runtime_error("plain")));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"[Error]inner", "[Error]plain"}));
}

TEST_F(LogTest, HasLogFalseSilencesEveryLevel) {
  Util::hasLog = false;
  Util::Log("a");
  Util::LogWarning("b");
  Util::LogError("c");
  Util::LogException(std::runtime_error("d"));
  EXPECT_TRUE(Logged().empty());
}

TEST_F(LogTest, MainWritesHeaderThenEveryEngineLineWithCrlfInMode0600) {
  engine::Node::New("Main")->AddComponent<hostcore::Main>();
  Util::Log("first");
  engine::Log::Warning("plain engine line");
  const auto lines = SplitCrlf(ReadWholeFile(Util::logPath()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(std::regex_match(lines[0], kHeader)) << lines[0];
  EXPECT_TRUE(lines[1].ends_with("\t[Log]first"));
  EXPECT_EQ(lines[2], "plain engine line");
  struct stat st {};
  ASSERT_EQ(::stat(Util::logPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogTest, RestartReplacesTheOldFileAndNarrowsItsMode) {
  std::filesystem::create_directories(std::filesystem::path(Util::logPath()).parent_path());
  { std::ofstream(Util::logPath()) << "old line\r\nold line\r\n"; }
  ::chmod(Util::logPath().c_str(), 0644);
  hostcore::LogFile file;
  ASSERT_TRUE(file.Open(Util::logPath()));
  const auto lines = SplitCrlf(ReadWholeFile(Util::logPath()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(lines[0], kHeader));
  struct stat st {};
  ASSERT_EQ(::stat(Util::logPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogTest, ConcurrentLoggingGivesWholeLines) {
  engine::Node::New("Main")->AddComponent<hostcore::Main>();
  constexpr int kThreads = 8, kLines = 300;
  const std::string payload(200, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &payload] {
      for (int i = 0; i < kLines; ++i) Util::Log("t" + std::to_string(t) + " " + std::to_string(i) + " " + payload);
    });
  for (auto& th : threads) th.join();
  const auto lines = SplitCrlf(ReadWholeFile(Util::logPath()));
  ASSERT_EQ(lines.size(), 1u + kThreads * kLines);
  const std::regex whole(R"(\d{1,4}\t\[Log\]t\d \d+ x{200})");
  for (std::size_t i = 1; i < lines.size(); ++i) ASSERT_TRUE(std::regex_match(lines[i], whole)) << lines[i];
}

TEST_F(LogTest, AFailingWriteIsCountedNeverLogged) {
  hostcore::LogFile file;
  ASSERT_TRUE(file.Open("/dev/full"));
  file.AppendLine("lost");
  EXPECT_EQ(file.failedWrites(), 2u);  // the header and the line
  EXPECT_TRUE(Logged().empty());
}

TEST(LogFileHeader, FormatsLocalDateWithoutPadding) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 9;
  t.tm_hour = 9;
  t.tm_min = 8;
  t.tm_sec = 5;
  t.tm_isdst = -1;
  EXPECT_EQ(hostcore::LogFile::HeaderLine(42, std::mktime(&t)), "42|2024/5/9 9:08:05");
}

}  // namespace
