// Crash reports: the start-up's calls, captured log lines, classification, stack cleaning,
// script reports, reports from a worker and the reporting guard, against the agent class's
// stand-in.

#include <random>
#include <thread>

#include "SdkFixture.h"
#include "engine/Uncaught.h"
#include "engine/Version.h"
#include "platform/sdk/BuglyBeh.h"
#include "tests/support/CrashStackReference.h"

namespace {

using hostcore::BuglyAgent;
using Severity = BuglyAgent::LogSeverity;

std::vector<device::SdkCall> Posts() { return device::SdkRecord::Of("crash", "postException"); }

std::string Methods() {
  std::string s;
  for (const auto& c : device::SdkRecord::Of("crash")) s += c.method + ";";
  return s;
}

class CrashReportTest : public SdkFixture {
 protected:
  void StartAgent(std::vector<std::string> exclusions = {}) {
    engine::Node* node = engine::Node::New("Bugly");
    node->AddComponent<hostcore::BuglyBeh>()->ExIncludeException = std::move(exclusions);
    Step();
  }
  // The last report as "name|reason|quit" and its stack.
  std::string LastPost(std::string* stack = nullptr) {
    const auto posts = Posts();
    if (posts.empty()) return "(none)";
    const auto& a = posts.back().args;
    if (stack) *stack = a[3].AsString();
    return std::to_string(a[0].AsInt()) + "|" + a[1].AsString() + "|" + a[2].AsString() + "|" +
           (a[4].AsBool() ? "quit" : "stay");
  }
};

TEST_F(CrashReportTest, TheStartMakesItsCallsInOrder) {
  StartAgent();
  EXPECT_EQ(Methods(), "setGameType;setSdkPackageName;setLogEnable;initCrashReport;setSdkConfig;");
  const auto init = device::SdkRecord::Of("crash", "initCrashReport").at(0).args;
  EXPECT_EQ(init[0].AsString(), hostcore::AppInfo::BuglyAppId);
  EXPECT_EQ(init[1].AsString(), hostcore::AppInfo::centerName);
  EXPECT_EQ(init[2].AsString(), "1.5");
  EXPECT_EQ(init[3].AsString(), hostcore::AppInfo::GameName);
  EXPECT_EQ(init[4].AsLong(), 0);
  EXPECT_EQ(device::SdkRecord::Of("crash", "setSdkConfig").at(0).args[1].AsString(), engine::kEngineVersion);
  EXPECT_FALSE(device::SdkRecord::Of("crash", "setLogEnable").at(0).args[0].AsBool());
  EXPECT_EQ(Logged("Bugly inited..."), 1);
  EXPECT_EQ(BuglyAgent::GameProjectName(), "RiraZadura");
}

TEST_F(CrashReportTest, ErrorAndExceptionLinesAreReportedOthersAreNot) {
  StartAgent({"Excluded"});
  engine::Log::Warning("just a warning");
  engine::Log::Info("just a line");
  EXPECT_TRUE(Posts().empty());

  engine::Log::Error("coins went negative");
  std::string stack;
  EXPECT_EQ(LastPost(&stack), std::string("4|") + engine::kEngineShortName + "LogError|coins went negative|stay");
  EXPECT_EQ(stack.rfind("RiraZadura\n", 0), 0u);
  EXPECT_GT(stack.size(), std::string("RiraZadura\n").size());  // the current stack, cleaned

  struct Row {
    engine::LogLevel level;
    const char* line;
    const char* post;  // "" when dropped
  };
  const std::string shortName = engine::kEngineShortName;
  const std::vector<Row> rows = {
      {engine::LogLevel::Exception, "FooException: bar\nmore", "4|FooException|bar\nmore|stay"},
      {engine::LogLevel::Exception, "Foo: bar", ""},  // no "Exception" in it: the fallback name
      {engine::LogLevel::Exception, "Excluded: gone", ""},
      {engine::LogLevel::Exception, "MyExcludedException: kept", "4|MyExcludedException|kept|stay"},
      {engine::LogLevel::Error, "Unhandled Exception: System.IO.IOException: disk full at A.B () at C.D:E ()",
       "4|IOException|disk full|stay"},
      {engine::LogLevel::Error, "Unhandled Exception: .Odd: detail", "4|.Odd|detail|stay"},
  };
  for (const Row& row : rows) {
    const std::size_t before = Posts().size();
    engine::Log::Write(row.level, row.line);
    if (std::string(row.line) == "Excluded: gone") {
      EXPECT_EQ(Posts().size(), before + 1);  // "Excluded: gone" has no "Exception": fallback name, kept
      continue;
    }
    if (*row.post) EXPECT_EQ(LastPost(), row.post) << row.line;
    else EXPECT_EQ(LastPost(), "4|" + shortName + "LogException|" + row.line + "|stay") << row.line;
  }
  engine::Log::Error("Unhandled Exception: System.IO.IOException: disk full at A.B () at C.D:E () in <filename unknown>:0");
  LastPost(&stack);
  EXPECT_NE(stack.find("\nA.B ()\nC.D.E ()\n"), std::string::npos) << stack;
  BuglyAgent::ReportException("Excluded", "m", "s");
  EXPECT_EQ(LastPost().find("Excluded|"), std::string::npos);
}

TEST_F(CrashReportTest, LuaScriptTracebacksBecomeStackLines) {
  const auto c = BuglyAgent::Classify(
      Severity::LogError,
      "Unhandled Exception: Scripting.LuaScriptException: main.lua:3: boom stack traceback: [C]: in ? [string]: x",
      "given");
  EXPECT_EQ(c.type, "LuaScriptException");
  EXPECT_EQ(c.reason, "main.lua:3: boom ");
  EXPECT_EQ(c.stack, "given\n[C]: in ? \n[string]: x");
}

// Every " at " breaks a line, then the file texts go, then the offsets: an offset whose ends
// meet only once a file text between them is gone goes too.
TEST_F(CrashReportTest, UnhandledExceptionDetailsBecomeFrameLines) {
  struct Row {
    const char* detail;
    const char* stack;
  };
  const std::vector<Row> rows = {
      {"r at F.G (int x) [0x00000] in <filename unknown>:0 at H.I () in <filename unknown>:0",
       "\nF.G (int x)  \nH.I ()"},
      {"r at x[0x0in <filename unknown>:00000]y", "\nxy"},
      {"r at  at b at at c", "\nb\nat c"},
      {"r at [0x00000]in <filename unknown>:0 at x", "\nx"},
      {"r at [0x00000]", "\n"},
  };
  for (const Row& row : rows) {
    const auto c = BuglyAgent::Classify(Severity::LogError, std::string("Unhandled Exception: A.B: ") + row.detail, "");
    EXPECT_EQ(c.reason, "r") << row.detail;
    EXPECT_EQ(c.stack, row.stack) << row.detail;
  }
}

// The name's \S+ gives back one byte at a time to find its ':': a name run long enough to hit
// the match limit is no match, whichever matcher ran; one well under it matches.
TEST_F(CrashReportTest, AMatchThatHitsTheLimitIsNoMatch) {
  for (const std::size_t run : {std::size_t(60000), std::size_t(250000)}) {
    const std::string tail(run, 'b');
    const auto error = BuglyAgent::Classify(Severity::LogError, "Unhandled Exception: a:" + tail, "");
    const auto exception = BuglyAgent::Classify(Severity::LogException, "Exception:" + tail, "");
    const bool matches = run < 200000;
    EXPECT_EQ(error.type, matches ? "a" : "") << run;
    EXPECT_EQ(error.reason.size(), matches ? run : 0u) << run;
    EXPECT_EQ(exception.type, matches ? "Exception" : "") << run;
  }
}

TEST_F(CrashReportTest, StackCleaningKeepsPositionsAndDropsNoise) {
  struct Row {
    const char* in;
    const char* out;
  };
  const std::vector<Row> rows = {
      {"Game.Hall:Open () (at C:/Work/Proj/Assets/Scripts/Hall.cs:12)", "Game.Hall.Open () (at /Assets/Scripts/Hall.cs:12)\n"},
      {"  Ünï:Code (AT x/ASSETS/y.cs:1)", "Ünï.Code (at /ASSETS/y.cs:1)\n"},
      {"BuglyAgent.Report ()\nSystem.Collections.Generic.List.Add ()\nShimEnumerator.Next\nA..ctor ()\n \n\tKeep:Me\t",
       "Keep.Me\n"},
      {"(at /assets/x.cs:1)", "(at /assets/x.cs.1)\n"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(BuglyAgent::CleanStack(row.in), row.out) << row.in;
}

TEST_F(CrashReportTest, ScriptReportsUseTheGivenNameAndTheCurrentStackWhenNoneIsGiven) {
  StartAgent();
  Run("BuglyUtil.ReportException('MyName', 'OtherException: inner', '')");
  std::string stack;
  EXPECT_EQ(LastPost(&stack), "4|MyName|inner|stay");
  EXPECT_EQ(stack.rfind("RiraZadura\n", 0), 0u);
  EXPECT_GT(stack.size(), 12u);
  Run("BuglyUtil.ReportException('', 'OtherException: inner', 'Frame:One\\nBuglyX')");
  EXPECT_EQ(LastPost(&stack), "4|OtherException|inner|stay");
  EXPECT_EQ(stack, "RiraZadura\nFrame.One\n");
  Run("BuglyUtil.SetUserId('u9') BuglyUtil.SetScene(7) BuglyUtil.SetGameProjectName('P2')");
  EXPECT_EQ(device::SdkRecord::Of("crash", "setUserId").at(0).args[0].AsString(), "u9");
  EXPECT_EQ(device::SdkRecord::Of("crash", "setUserSceneTag").at(0).args[0].AsInt(), 7);
  EXPECT_EQ(BuglyAgent::GameProjectName(), "P2");
  // A failing agent call is swallowed: the report still goes out.
  device::CrashReportAgent::SetThrow("printLog", true);
  Run("BuglyUtil.ReportException('N', 'm', 's')");
  EXPECT_EQ(LastPost(), "4|N|m|stay");
}

TEST_F(CrashReportTest, BeforeTheStartSettersDoNothingAndAnEmptyAppIdInstallsOnlyTheHooks) {
  BuglyAgent::SetGameProjectName("Early");
  BuglyAgent::SetUserId("u");
  BuglyAgent::SetScene(3);
  BuglyAgent::ReportException("N", "m", "s");
  engine::Log::Error("not yet");
  EXPECT_EQ(Methods(), "");
  BuglyAgent::InitWithAppId("");
  EXPECT_FALSE(BuglyAgent::IsInitialized());
  BuglyAgent::EnableExceptionHandler();
  EXPECT_TRUE(BuglyAgent::IsInitialized());
  engine::Log::Error("now");
  std::string stack;
  EXPECT_EQ(LastPost(&stack), std::string("4|") + engine::kEngineShortName + "LogError|now|stay");
  EXPECT_EQ(stack.rfind("unkonw\n", 0), 0u);
  EXPECT_TRUE(device::SdkRecord::Of("crash", "initCrashReport").empty());
}

TEST_F(CrashReportTest, UncaughtBaseExceptionsFromAWorkerAreReportedOnThatThread) {
  StartAgent();
  std::thread::id worker;
  std::thread t([&] {
    worker = std::this_thread::get_id();
    engine::Uncaught::Raise(std::make_exception_ptr(std::runtime_error("derived: ignored")));
    engine::Uncaught::Raise(std::make_exception_ptr(std::exception()));
  });
  t.join();
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].args[1].AsString(), "exception");
  EXPECT_EQ(posts[0].thread, worker);
  BuglyAgent::SetAutoQuitApplicationAfterReport(true);
  engine::Uncaught::Raise(std::make_exception_ptr(std::exception()));
  EXPECT_EQ(LastPost().substr(LastPost().size() - 4), "quit");
  engine::Log::Error("after a quitting report nothing more is handled");
  EXPECT_EQ(Posts().size(), 2u);
}

TEST_F(CrashReportTest, WhatAReportCausesOnItsOwnThreadIsNotReportedAgain) {
  StartAgent();
  using K = device::JavaValue::Kind;
  // An agent that logs an error and raises while it posts.
  device::JavaClass::Find(device::kCrashAgentClass)
      ->statics()
      .Declare("postException", {K::Int, K::String, K::String, K::String, K::Bool}, K::None,
               [](const device::JavaArgs& args) -> device::JavaValue {
                 device::SdkRecord::Add("crash", "postException", args);
                 engine::Log::Error("the agent complains");
                 engine::Uncaught::Raise(std::make_exception_ptr(std::exception()));
                 return {};
               });
  engine::Uncaught::Raise(std::make_exception_ptr(std::exception()));
  EXPECT_EQ(Posts().size(), 1u);
  BuglyAgent::ReportException("Direct", "m", "s");
  EXPECT_EQ(Posts().size(), 2u);
}

// Texts built from the pieces the rewrites look for, their near misses and their case
// variants, with runs long enough to cross the scanner's blocks and windows: the one-pass
// rewrites give what the plain replacements give, byte for byte.
std::string GeneratedText(std::mt19937& rng) {
  static const std::vector<std::string> pieces = {
      " at ", " at", "at ", "t", " ", "  ", "\t", "\n", "\r\n", "\v", "[0x00000]", "[0x0", "0000]", "[", "]",
      "in <filename unknown>:0", "in <filename", " unknown>:0", "in ", "<", "(at ", "(AT", "(a", "/assets/",
      "/ASSETS/", "/As", "..ctor", "..", ".", ":", "System.Collections.Generic.", "ShimEnumerator", "Bugly", "S", "B",
      "Game.Pool:Take7 (System.Int32 n)", "x", "42", "\xC3\xBC", "\x80", std::string(1, '\0')};
  const std::size_t lengths[] = {4, 16, 60, 200, 1500};
  const std::size_t target = lengths[rng() % std::size(lengths)];
  std::string s;
  while (s.size() < target) s += pieces[rng() % pieces.size()];
  return s;
}

TEST(CrashStackRewriteTest, OnePassRewritesMatchThePlainReplacements) {
  std::mt19937 rng(20240611);
  for (int i = 0; i < 6000; ++i) {
    const std::string detail = GeneratedText(rng);
    const auto c = BuglyAgent::Classify(Severity::LogError, "Unhandled Exception: A.B: " + detail, "");
    const crashref::Unhandled want = crashref::Frames(detail);
    ASSERT_EQ(c.reason, want.reason) << testing::PrintToString(detail);
    ASSERT_EQ(c.stack, want.stack) << testing::PrintToString(detail);
    ASSERT_EQ(BuglyAgent::CleanStack(detail), crashref::CleanStack(detail)) << testing::PrintToString(detail);
    ASSERT_EQ(BuglyAgent::CleanStack(c.stack), crashref::CleanStack(c.stack)) << testing::PrintToString(c.stack);
  }
}

// The report's one pass that rewrites and cleans the frames at once, against Classify then
// CleanStack (held to the plain replacements above). The texts lean to what the pass takes
// itself (the usual frame tails, no "(a" or ".."), with removals that join brackets, dots and
// parentheses, lines led by the dropped names, given stacks and the script traceback that
// send it to the two steps.
TEST(CrashStackRewriteTest, ClassifyAndCleanIsClassifyThenCleanStack) {
  static const std::vector<std::string> pieces = {
      "Game.Pool:Take7 (System.Int32 n)", " [0x00000] in <filename unknown>:0", " at ", "  at ", "\n", " ", "  ",
      "\t", "\r\n", "[0x00000]", "[0x0", "0000]", "[", "]", "in <filename unknown>:0", "in <filename", "in ", "<",
      ":", "x", "t", "System.Collections.Generic.", "System:Collections.Generic.", "ShimEnumerator", "Bugly", "S", "B",
      "\xC3\xBC", std::string(1, '\0')};
  // Each of these makes the pass hand the text to the two steps: kept rare.
  static const std::vector<std::string> rare = {".", "(", "a", "A", "..ctor", " (at Assets/x.cs:3)", "/assets/"};
  const auto expectSame = [](const std::string& message, const std::string& given) {
    const auto want = BuglyAgent::Classify(Severity::LogError, message, given);
    bool hadStack = false;
    const auto got = BuglyAgent::ClassifyAndClean(Severity::LogError, message, given, &hadStack);
    EXPECT_EQ(got.type, want.type) << testing::PrintToString(message);
    EXPECT_EQ(got.reason, want.reason) << testing::PrintToString(message);
    EXPECT_EQ(got.stack, BuglyAgent::CleanStack(want.stack)) << testing::PrintToString(message);
    EXPECT_EQ(hadStack, !want.stack.empty()) << testing::PrintToString(message);
  };
  for (const char* frames : {
           "G.P:T0 (S.I n) [0x00000] in <filename unknown>:0 at G.P:T1 () [0x00000] in <filename unknown>:0",
           "x [0x0in <filename unknown>:00000] y at z",       // a file text's removal makes an offset text
           "x [0x0 [0x00000] in <filename unknown>:0 0000] y",  // the usual tail between a '[' and its end
           "a.[0x00000].ctor at b(in <filename unknown>:0at c/assets/d",  // removals that join pairs
           "Bu[0x00000]gly.X at   Shim[0x00000]Enumerator at System:Collections.Generic.L at q",
           "  lead at   a:b  \t at \n\n at c  ", " [0x00000] in <filename unknown>:0 at  at "}) {
    expectSame(std::string("Unhandled Exception: A.B: r at ") + frames, "");
    expectSame(std::string("Unhandled Exception: A.B: r at ") + frames, "Given:1\n");
  }
  const std::string stacks[] = {"", "Given:Frame (at Assets/a.cs:1)\n  Bugly.X\n", "\n", "tail without feed"};
  std::mt19937 rng(20251231);
  for (int i = 0; i < 6000; ++i) {
    std::string detail = "the pool is empty at ";
    const std::size_t target = std::size_t(1) << (2 + rng() % 10);
    while (detail.size() < target)
      detail += rng() % 64 ? pieces[rng() % pieces.size()] : rare[rng() % rare.size()];
    const std::string& given = stacks[rng() % std::size(stacks)];
    for (const std::string& type : {std::string("A.B"), std::string("LuaScriptException")}) {
      const std::string message =
          "Unhandled Exception: " + type + ": " + detail + (rng() % 4 ? "" : " x.lua stack traceback: [a] b");
      expectSame(message, given);
      if (testing::Test::HasFailure()) return;  // one text is enough to show a fault
    }
  }
  for (const char* message : {"", "plain error", "Unhandled Exception: no name"}) {
    bool hadStack = true;
    const auto got = BuglyAgent::ClassifyAndClean(Severity::LogError, message, "", &hadStack);
    EXPECT_TRUE(got.type.empty() && got.stack.empty() && !hadStack);
  }
}

}  // namespace
