// ThreadDownloadFile from scripts and ThreadManager from the host: the move onto the target,
// failures that move nothing, handlers through the message center, and the worker routine.

#include <atomic>
#include <chrono>
#include <thread>

#include "WebFixture.h"
#include "startup/Main.h"
#include "startup/ThreadDownloadFile.h"

namespace {

using hostcore::ThreadManager;

// Fixture whose script function Start creates the downloader with a completion and a progress
// handler. It leaves the object in d, the completed object in got, the number of completions in
// calls and the percentages in ps. Tests wait for got, which stays nil until the completion
// handler has run.
class ThreadDownloadFileTest : public WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    Run("function Start(url, path)"
        "  got, calls, ps = nil, 0, {};"
        "  d = HostCore.Tebrix_ThreadDownloadFile.New(url, path,"
        "    Tebrix_MessageFunc.New(function(o) got = o; calls = calls + 1 end),"
        "    Tebrix_MessageFunc.New(function(p) ps[#ps + 1] = p end)) end");
  }
  void Start(const std::string& url, const std::string& path) {
    Run("Start(" + Quote(url) + ", " + Quote(path) + ")");
  }
};

TEST_F(ThreadDownloadFileTest, AGoodDownloadReplacesTheTargetAndReportsEachPercentOnce) {
  const std::string body = Body(200000);
  httppeer::HttpPeer::Reply slow{200, body};
  // Ten pieces of 20000 bytes with a pause between them spread the transfer out, so that progress
  // can be reported along the way.
  slow.pieceBytes = 20000;
  slow.pieceDelayMs = 5;
  peer_.Route("/f", slow);
  const std::string path = DataPath("dl/target.bin");
  Write(path, "old");
  Start(peer_.Url("/f"), path);
  ASSERT_TRUE(LuaUntil("got ~= nil"));
  EXPECT_TRUE(Eval<bool>("got == d and d.isComplete and d.error == nil"));
  EXPECT_EQ(Read(path), body);
  EXPECT_FALSE(std::filesystem::exists(path + ".data"));
  EXPECT_TRUE(Eval<bool>("d.fileSize == 200000 and d.bytesReceived == 200000 and d.progress == 100"));
  // Strictly rising values rule out a percentage reported twice, and the last one must be 100.
  EXPECT_TRUE(Eval<bool>("(function() for i = 2, #ps do if ps[i] <= ps[i - 1] then return false end end"
                         "  return #ps > 0 and ps[#ps] == 100 end)()"));
  // Further frames would expose a second completion message.
  Step(3);
  EXPECT_EQ(Eval<int>("calls"), 1);
}

TEST_F(ThreadDownloadFileTest, FailuresMoveNothing) {
  peer_.Route("/gone", {404, "not here"});
  const struct {
    const char* route;
    const char* error;
  } cases[] = {{"/gone", "HTTP 404 Not Found"}};
  for (const auto& c : cases) {
    const std::string path = DataPath(std::string("dl") + c.route);
    Write(path, "old");
    Start(peer_.Url(c.route), path);
    // The completion handler runs after a failure too, so scripts have to look at d.error to tell
    // the outcomes apart.
    ASSERT_TRUE(LuaUntil("got ~= nil")) << c.route;
    EXPECT_EQ(Eval<std::string>("d.error"), c.error);
    EXPECT_EQ(Read(path), "old");
    // The .data file is moved onto the target only on success; after a failure it stays beside the
    // unchanged target.
    EXPECT_TRUE(std::filesystem::exists(path + ".data"));
  }
}

TEST_F(ThreadDownloadFileTest, AnUnannouncedLengthIsTheCleanEnd) {
  // Size 0 checks that an empty body still counts as a good download and produces an empty target
  // file.
  for (const std::size_t size : {std::size_t{3000}, std::size_t{0}}) {
    httppeer::HttpPeer::Reply chunked{200, Body(size)};
    chunked.chunked = true;
    peer_.Route("/c", chunked);
    const std::string path = DataPath("dl/chunked" + std::to_string(size));
    Start(peer_.Url("/c"), path);
    ASSERT_TRUE(LuaUntil("got ~= nil"));
    EXPECT_TRUE(Eval<bool>("d.error == nil")) << Eval<std::string>("tostring(d.error)");
    EXPECT_EQ(Read(path), Body(size));
    // With no length announced, fileSize ends up equal to the number of bytes received.
    EXPECT_TRUE(Eval<bool>("d.fileSize == " + std::to_string(size) + " and d.bytesReceived == d.fileSize"));
    EXPECT_EQ(Eval<int>("#ps"), 0);  // no percentage without a length
  }
}

// These starts fail inside the constructor. The object comes back already complete with its error
// set, and neither handler is called, so a script that waits only for its handler would wait
// forever.
TEST_F(ThreadDownloadFileTest, AStartThatFailsCompletesAtOnceWithoutHandlers) {
  const std::string inside = DataPath("dl/x.bin");
  const struct {
    std::string url, path, error;
  } cases[] = {{"::not a url", inside, "Malformed URL"},
               {"ftp://127.0.0.1/x", inside, "Unsupported URL scheme"},
               {peer_.Url("/ok"), "/tmp/hall-outside-x.bin", "outside the writable folder"}};
  for (const auto& c : cases) {
    Start(c.url, c.path);
    EXPECT_TRUE(Eval<bool>("d.isComplete")) << c.url;
    EXPECT_NE(Eval<std::string>("d.error").find(c.error), std::string::npos) << c.url;
    // Steps some frames so that a late handler message would show up.
    Step(3);
    EXPECT_TRUE(Eval<bool>("got == nil and #ps == 0")) << c.url;
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/hall-outside-x.bin.data"));
  EXPECT_EQ(peer_.RequestCount(), 0);
}

TEST_F(ThreadDownloadFileTest, TheBindingTakesTwoToFourArgumentsAndItsVariablesCanBeReplaced) {
  // Covers too few and too many arguments, numbers in place of strings, and a third argument that
  // is not a handler.
  for (const char* code : {"HostCore.Tebrix_ThreadDownloadFile.New()", "HostCore.Tebrix_ThreadDownloadFile.New('a')",
                           "HostCore.Tebrix_ThreadDownloadFile.New('a', 'b', nil, nil, nil)",
                           "HostCore.Tebrix_ThreadDownloadFile.New(1, 2)",
                           "HostCore.Tebrix_ThreadDownloadFile.New('a', 'b', 5)"})
    EXPECT_NE(ErrorOf(code).find("invalid arguments to ctor method: HostCore.Tebrix_ThreadDownloadFile.New"),
              std::string::npos)
        << code;
  peer_.Route("/f", {200, "x"});
  Run("q = HostCore.Tebrix_ThreadDownloadFile.New(" + Quote(peer_.Url("/f")) + ", " + Quote(DataPath("q")) + ")");
  // Without handlers, isComplete is the only thing to wait for. Waiting also means the download
  // can no longer overwrite the values assigned next.
  ASSERT_TRUE(LuaUntil("q.isComplete"));
  Run("q.url = 'u'; q.path = 'p'; q.error = 'e'; q.progress = 7; q.fileSize = 9; q.isComplete = false");
  EXPECT_TRUE(Eval<bool>("q.url == 'u' and q.path == 'p' and q.error == 'e' and q.progress == 7 and"
                         " q.fileSize == 9 and not q.isComplete"));
  // Changing path or isComplete afterwards does not touch the file already delivered.
  EXPECT_EQ(Read(DataPath("q")), "x");
}

TEST_F(ThreadDownloadFileTest, ThreadManagerRunsWorkOffTheMainThread) {
  // Waits, bounded, until `flag` is set on the worker, and a little beyond (the record is
  // marked done right after the work returns).
  auto waitFor = [](const std::atomic<bool>& flag) {
    // At most 500 waits of 10 ms, about 5 seconds, so work that never starts fails the test
    // instead of hanging it.
    for (int i = 0; i < 500 && !flag.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return flag.load();
  };
  bool done = false;
  std::atomic<bool> ran{false};
  std::thread::id worker;
  // worker is written before the atomic ran is set, so it can be read once ran is seen as true.
  // done can be a plain bool because the second function runs during Step on the main thread.
  ThreadManager::Do([&] { worker = std::this_thread::get_id(); ran = true; }, [&] { done = true; });
  ASSERT_TRUE(waitFor(ran));
  Step();  // the first frame's end sees the work done
  EXPECT_TRUE(done);
  EXPECT_NE(worker, std::this_thread::get_id());

  bool called = false;
  std::atomic<bool> threw{false};
  // The flag is set before the throw, since nothing after it would run. The exception must be
  // logged, the completion function skipped and the routine ended, not left polling.
  const auto id = ThreadManager::Do([&] { threw = true; throw std::runtime_error("work failed"); }, [&] { called = true; });
  ASSERT_TRUE(waitFor(threw));
  Step(2);
  EXPECT_FALSE(called);
  EXPECT_FALSE(hostcore::Main::Inst()->IsRoutineRunning(id));
  EXPECT_EQ(Logged("work failed"), 1);
}

TEST_F(ThreadDownloadFileTest, ThreadManagerLogsTheDownloadsOutcome) {
  peer_.Route("/f", {200, "x"});
  const std::string good = peer_.Url("/f"), bad = peer_.Url("/missing");
  // Both handlers are null, so the log is the only place where the outcome shows.
  ThreadManager::DownloadFile(good, DataPath("tm/a"), nullptr, nullptr);
  ThreadManager::DownloadFile(bad, DataPath("tm/b"), nullptr, nullptr);
  EXPECT_EQ(Logged("---DownloadFile " + good + " to " + DataPath("tm/a")), 1);
  ASSERT_TRUE(StepUntil([&] { return Logged("DownloadFile finish!" + good) == 1; }));
  // No route is set for /missing, and the peer answers 404. The text must match the logged
  // spelling, "faild" included.
  ASSERT_TRUE(StepUntil([&] { return Logged("DownloadFile " + bad + " faild!HTTP 404 Not Found") == 1; }));
}

}  // namespace
