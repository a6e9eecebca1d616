// EngineLogger: entries written at a UiLoop drain, the double hand-over, the forms and levels.

#include "net/EngineLogger.h"
#include "net/mom/Logger.h"
#include "tests/net/NetFixture.h"

namespace {

using engine::LogLevel;
using io::EngineLogger;

// Tests pick their own UiLoop interval, or add none, because the way an entry is written depends
// on the loop being there.
class EngineLoggerTest : public NetFixture {
 protected:
  // The lines logged since `from` (index into the captured lines).
  std::vector<std::string> TextsFrom(std::size_t from) {
    std::vector<std::string> out;
    const auto lines = Lines();
    for (std::size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
    return out;
  }
  EngineLogger logger_;
};

TEST_F(EngineLoggerTest, ALoopThreadWarningIsWrittenAtTheNextDrainNotAtOnce) {
  AddUiLoop(0.2f);
  // Joining the worker proves that the call has returned, yet no frame has been stepped, so the
  // entry must still be waiting in the queue.
  std::thread worker([&] { logger_.Warn("from the loop"); });
  worker.join();
  EXPECT_EQ(Logged("from the loop"), 0);
  // Twenty frames of 0.02 s make 0.4 s, twice the drain interval.
  ASSERT_TRUE(StepUntil([&] { return Logged("from the loop") == 1; }, 20));
  const auto lines = Lines();
  EXPECT_EQ(lines.back().text, "from the loop");
  EXPECT_EQ(lines.back().level, LogLevel::Warning);
}

TEST_F(EngineLoggerTest, DoubleHandOverFormsAreWrittenAfterWhatWasQueuedBefore) {
  AddUiLoop(0.0f);
  // The first frame reads the interval. Taking the index after it keeps earlier lines out of the
  // comparison.
  Step();
  const std::size_t from = Lines().size();
  logger_.Debug("debug");
  logger_.Error("error");
  logger_.Info("info");
  logger_.Debug("{0}!", {"fmt"});
  logger_.Error(EngineLogger::Object{"object"});
  logger_.Warn("warn");
  Step();
  // The first pass writes info and warn, while the other four entries queue themselves once more
  // and so land behind them in their own order. A single Step writes all six, so work queued
  // during a drain still runs in that frame.
  EXPECT_EQ(TextsFrom(from), (std::vector<std::string>{"info", "warn", "debug", "error", "fmt!", "object"}));
}

TEST_F(EngineLoggerTest, FormsWriteTheirTextAtTheirLevel) {
  AddUiLoop(0.0f);
  Step();
  // The table's lambdas capture by reference, so the exception has to outlive the loop that calls
  // them.
  const std::runtime_error boom("boom");
  // The levels collapse to three: Debug is written as Info and Fatal as Error. In "{{0}} {1}" the
  // doubled braces become literal ones, and {1} stays as it is because the single argument has
  // index 0.
  struct Case {
    std::function<void()> log;
    std::string text;
    LogLevel level;
  } cases[] = {
      {[&] { logger_.Info("{0}-{1}", {"a", "b"}); }, "a-b", LogLevel::Info},
      {[&] { logger_.Info("{{0}} {1}", {"a"}); }, "{0} {1}", LogLevel::Info},
      {[&] { logger_.Info(EngineLogger::Object{"obj"}); }, "obj", LogLevel::Info},
      {[&] { logger_.Debug(EngineLogger::Object{"dbg"}); }, "dbg", LogLevel::Info},
      {[&] { logger_.Warn("w {0}", {"1"}); }, "w 1", LogLevel::Warning},
      {[&] { logger_.Warn(EngineLogger::Object{"wo"}); }, "wo", LogLevel::Warning},
      {[&] { logger_.Error("e {0}", {"2"}); }, "e 2", LogLevel::Error},
      {[&] { logger_.Fatal("fatal"); }, "fatal", LogLevel::Error},
      {[&] { logger_.Fatal(EngineLogger::Object{"fo"}); }, "fo", LogLevel::Error},
      {[&] { logger_.Fatal("f {0}", {"3"}); }, "f 3", LogLevel::Error},
      {[&] { logger_.Exception("OnPush", boom); }, "boom", LogLevel::Error},
  };
  for (const Case& c : cases) {
    const std::size_t from = Lines().size();
    c.log();
    Step();
    const auto lines = Lines();
    // One call must add exactly one line; otherwise the last line checked below could belong to
    // something else.
    ASSERT_EQ(lines.size(), from + 1) << c.text;
    EXPECT_EQ(lines.back().text, c.text);
    EXPECT_EQ(lines.back().level, c.level) << c.text;
  }
  // Exception writes only the exception's own text; its first argument never reaches the log.
  EXPECT_EQ(Logged("OnPush"), 0);
  const std::size_t from = Lines().size();
  logger_.Startup();
  logger_.Shutdown();
  Step();
  EXPECT_EQ(Lines().size(), from);
}

TEST_F(EngineLoggerTest, WithoutUiLoopEntriesAreWrittenAtOnceAtTheirLevel) {
  EXPECT_NO_THROW(logger_.Debug("early debug"));
  std::thread worker([&] { logger_.Error("early error"); });
  worker.join();
  const auto lines = Lines();
  // Set-up may have logged lines too, so the two entries are looked up from the end.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].text, "early debug");
  EXPECT_EQ(lines[lines.size() - 2].level, LogLevel::Info);
  EXPECT_EQ(lines.back().text, "early error");
  EXPECT_EQ(lines.back().level, LogLevel::Error);
  // UiLoop::Perform would warn and drop the entry when there is no loop, so the missing warning
  // shows that the logger writes directly instead.
  EXPECT_EQ(Logged("UiLoop is missing"), 0);
}

TEST_F(EngineLoggerTest, ScriptFormsAreChosenByCountAndType) {
  AddUiLoop(0.0f);
  Step();
  const std::size_t from = Lines().size();
  // Format arguments may follow one by one or come in a table, and numbers and booleans become
  // text. Fatal(42) takes a bare value, Exception writes its second argument, and Startup and
  // Shutdown add no line.
  Run(R"(
    local log = IO.EngineLogger.New()
    log:Info("plain")
    log:Info("{0} and {1}", 5, true)
    log:Warn("{0}/{1}", {"x", "y"})
    log:Fatal(42)
    log:Exception("OnPush", "script error")
    log:Startup()
    log:Shutdown()
  )");
  Step();
  EXPECT_EQ(TextsFrom(from), (std::vector<std::string>{"plain", "5 and true", "x/y", "42", "script error"}));
  // Each pair holds the call to run and the method name that the error must end with: Info with no
  // argument, Exception with one too few.
  const std::pair<const char*, const char*> wrong[] = {{"Info()", "Info"}, {"Exception('OnPush')", "Exception"}};
  for (const auto& [call, name] : wrong)
    EXPECT_NE(ErrorOf(std::string("IO.EngineLogger.New():") + call)
                  .find(std::string("invalid arguments to method: IO.Tebrix_EngineLogger.") + name),
              std::string::npos)
        << call;
}

// Installed by the first Init, so the library's own lines reach the engine log at a drain.
TEST_F(EngineLoggerTest, InitInstallsItAsTheLibrarysLogger) {
  AddUiLoop(0.0f);
  // Calling Init twice must be harmless: an error from the second call would end the script here.
  Run("IO.Launcher.Init() IO.Launcher.Init()");
  EXPECT_TRUE(io::NetLoop::Started());
  // The logger is not necessarily in place when Init returns, so its type is polled while frames
  // pass.
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<EngineLogger*>(mom::Logger::Ins().get()) != nullptr; }, 2000));
  mom::Logger::Ins()->Warn("library line");
  EXPECT_EQ(Logged("library line"), 0);
  Step();
  EXPECT_EQ(Logged("library line"), 1);
}

}  // namespace
