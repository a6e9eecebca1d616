// DownloadFile and DownloadHandlerEx from scripts, against the loopback peer: fresh and resumed
// downloads, answers that must not be appended, the request list, stopping, disposing and the
// quit step.

#include <unistd.h>

#include "WebFixture.h"
#include "engine/Engine.h"
#include "startup/DownloadFile.h"
#include "startup/DownloadHandlerEx.h"

namespace {

using hostcore::DownloadFile;
using hostcore::DownloadHandlerEx;

// Fixture whose SetUp defines a script function Start, which keeps its results in the Lua globals
// req, total, progress and done. The tests step the engine until req.isDone holds and then read
// those globals back with Eval. Each Start clears them first, so a test that runs several
// downloads sees only the figures of the latest one.
class DownloadFileTest : public WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    // A refused download leaves req nil, and Start returns before it touches downloadHandler.
    // total stays nil until the length callback fires, which lets a test tell "no length reported"
    // from a length of zero.
    Run("function Start(url, path)"
        "  total, progress, done = nil, {}, {};"
        "  req = DownloadFile.StartDownload(url, path);"
        "  if req == nil then return nil end;"
        "  local h = req.downloadHandler;"
        "  h:RegisteReceiveTotalLengthBack(function(n) total = n end);"
        "  h:RegisteProgressBack(function(p) progress[#progress + 1] = p end);"
        "  h:RegisteCompleteBack(function(p) done[#done + 1] = p end);"
        "  return req end");
  }
  void TearDown() override {
    // The request list is static and would carry its entries into the next test, so it is emptied
    // while the fixture is still up.
    DownloadFile::Reset();
    WebFixture::TearDown();
  }
  // Returns Lua source and runs nothing, so the text can stand alone as a statement or follow
  // "first = ".
  std::string StartCall(const std::string& route, const std::string& path) {
    return "Start(" + Quote(peer_.Url(route)) + ", " + Quote(path) + ")";
  }
  std::string LastRange() const {
    const auto requests = peer_.Requests();
    return requests.empty() ? "" : requests.back().Header("Range");
  }
};

TEST_F(DownloadFileTest, AFreshDownloadMakesTheFolderAndTheTempFile) {
  const std::string body = Body(5000);
  peer_.Route("/f", {200, body});
  const std::string path = DataPath("dl/a/b/file.zip");
  Run(StartCall("/f", path));
  ASSERT_TRUE(LuaUntil("req.isDone"));
  // Even a fresh download sends a range, starting at byte 0. That is why the response code below
  // is 206 although the route was set up with 200.
  EXPECT_EQ(LastRange(), "bytes=0-");
  EXPECT_EQ(Read(path + ".temp"), body);
  EXPECT_FALSE(std::filesystem::exists(path));  // the scripts move it
  EXPECT_EQ(Eval<int>("total"), 5000);
  // The completion callback receives the save path as the caller gave it, without the .temp
  // suffix.
  EXPECT_EQ(Eval<std::string>("done[1]"), path);
  EXPECT_EQ(Eval<int>("#done"), 1);
  EXPECT_FLOAT_EQ(Eval<float>("progress[#progress]"), 1.0f);
  EXPECT_EQ(Eval<int>("req.responseCode"), 206);
  EXPECT_EQ(Eval<std::string>("req.error"), "");
}

// The size of the temp file sets the starting offset: 1000 bytes on disk ask for "bytes=1000-",
// the peer sends the other 500, and the reported total is 1000 + 500 = 1500.
TEST_F(DownloadFileTest, AResumedDownloadContinuesFromTheTempFile) {
  const std::string body = Body(1500);
  peer_.Route("/f", {200, body});
  const std::string path = DataPath("dl/file.zip");
  Write(path + ".temp", body.substr(0, 1000));
  Run(StartCall("/f", path));
  ASSERT_TRUE(LuaUntil("req.isDone"));
  EXPECT_EQ(LastRange(), "bytes=1000-");
  EXPECT_EQ(Eval<int>("total"), 1500);
  EXPECT_EQ(Read(path + ".temp"), body);
  EXPECT_EQ(Eval<int>("#done"), 1);
}

// Drives the handler by hand, with no request behind it, in the order of a transfer: response
// head, then length, then bytes.
TEST_F(DownloadFileTest, TheHandlerReportsTheWholeLengthAndTheFraction) {
  const std::string path = DataPath("dl/direct.bin");
  Write(path + ".temp", std::string(1000, 'x'));
  DownloadHandlerEx h(path);
  std::vector<int> totals;
  std::vector<float> fractions;
  h.RegisteReceiveTotalLengthBack(script::Lang_Action_int([&](int n) { totals.push_back(n); }));
  h.RegisteProgressBack(script::Lang_Action_float([&](float p) { fractions.push_back(p); }));
  engine::TransferHead head;
  head.status = 206;
  head.headers = {{"Content-Range", "bytes 1000-1499/1500"}};
  ASSERT_TRUE(h.ReceiveResponse(head));
  // The length passed here covers this answer only. Scripts must see the whole file, so the total
  // is reported once as 1500, not as 500.
  h.ReceiveLength(500);
  const std::string piece(100, 'y');
  ASSERT_TRUE(h.ReceiveBytes(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
  EXPECT_EQ(totals, std::vector<int>{1500});
  ASSERT_EQ(fractions.size(), 1u);
  EXPECT_FLOAT_EQ(fractions[0], 1100.0f / 1500.0f);
  // Bytes found on disk count as downloaded: 1000 from the temp file plus the 100 just received.
  // The fraction above uses the same sum, 1100 / 1500.
  EXPECT_EQ(h.DownedLength(), 1100);
}

TEST_F(DownloadFileTest, ProgressWithoutAnAnnouncedLengthIsZero) {
  // A chunked reply carries no length, and with ranges off there is no Content-Range to take one
  // from either.
  peer_.Route("/chunked", [] {
    httppeer::HttpPeer::Reply r{200, std::string(3000, 'c')};
    r.chunked = true;
    r.ranges = false;
    return r;
  }());
  const std::string path = DataPath("dl/chunked.bin");
  Run(StartCall("/chunked", path));
  ASSERT_TRUE(LuaUntil("req.isDone"));
  // The length callback is never called here, while progress callbacks still arrive. Each of them
  // must be exactly 0, as there is no total to divide by.
  EXPECT_TRUE(Eval<bool>("total == nil"));
  EXPECT_TRUE(Eval<bool>("#progress > 0"));
  for (int i = 1; i <= Eval<int>("#progress"); ++i) EXPECT_EQ(Eval<float>("progress[" + std::to_string(i) + "]"), 0.0f);
  EXPECT_EQ(Read(path + ".temp").size(), 3000u);
}

// Every case starts with a temp file in place, so each request asks for a range. Only an answer
// that continues exactly where the file ends may be appended; a full 200 restarts the file, and
// the others must leave it untouched.
TEST_F(DownloadFileTest, OnlyAContinuationIsAppended) {
  const std::string body = Body(1500);
  struct Case {
    const char* name;
    httppeer::HttpPeer::Reply reply;
    std::string before, after;
    int code;
    bool completes;
  };
  // With ranges false the peer sends the reply as written instead of cutting it to the requested
  // range, which makes the misfitting answers possible.
  auto make = [](int status, std::string b, bool ranges, httppeer::Headers headers = {}) {
    httppeer::HttpPeer::Reply r{status, std::move(b)};
    r.ranges = ranges;
    r.headers = std::move(headers);
    return r;
  };
  // "elsewhere" has the right status but starts at byte 0 while the file holds 1000 bytes, so the
  // 206 alone is not enough to append. "unsatisfiable" already holds all 1500 bytes, so its range
  // begins past the end and yields 416, which does not count as completion. "missing" checks that
  // the text of an error page stays out of the file.
  const std::vector<Case> cases = {
      // The server ignores the range: the file starts again and comes out exact.
      {"ignoring", make(200, body, false), std::string(1000, 'x'), body, 200, true},
      {"elsewhere", make(206, body.substr(0, 500), false, {{"Content-Range", "bytes 0-499/1500"}}),
       body.substr(0, 1000), body.substr(0, 1000), 206, false},
      {"unsatisfiable", make(200, body, true), body, body, 416, false},
      {"missing", make(404, "not here", false), body.substr(0, 1000), body.substr(0, 1000), 404, false},
  };
  for (const Case& c : cases) {
    const std::string route = std::string("/") + c.name;
    peer_.Route(route, c.reply);
    const std::string path = DataPath(std::string("dl/") + c.name);
    Write(path + ".temp", c.before);
    Run(StartCall(route, path));
    ASSERT_TRUE(LuaUntil("req.isDone")) << c.name;
    EXPECT_EQ(Read(path + ".temp"), c.after) << c.name;
    EXPECT_EQ(Eval<int>("req.responseCode"), c.code) << c.name;
    EXPECT_EQ(Eval<int>("#done"), c.completes ? 1 : 0) << c.name;
    // After a restart the discarded bytes must no longer count; otherwise the total would be 1000
    // + 1500 = 2500.
    if (c.completes) {
      EXPECT_EQ(Eval<int>("total"), 1500) << c.name;
    }
  }
}

TEST_F(DownloadFileTest, ARepeatedUrlIsRefusedUntilStoppedOrDisposed) {
  peer_.Route("/f", {200, Body(100)});
  const std::string url = peer_.Url("/f");
  Run("first = " + StartCall("/f", DataPath("dl/one")));
  ASSERT_TRUE(LuaUntil("first.isDone"));
  // The URL alone is the key: a different save path is refused too, and a finished request keeps
  // its entry until it is disposed or stopped.
  EXPECT_TRUE(Eval<bool>("DownloadFile.StartDownload(" + Quote(url) + ", " + Quote(DataPath("dl/two")) + ") == nil"));
  EXPECT_EQ(Logged("下载列表已经存在路径=>" + url), 1);
  Run("DownloadFile.Dispose(" + Quote(url) + ")");
  Run("second = " + StartCall("/f", DataPath("dl/two")));
  EXPECT_TRUE(Eval<bool>("second ~= nil and second ~= first"));
  Run("DownloadFile.StopDownload(" + Quote(url) + ")");
  EXPECT_TRUE(Eval<bool>("DownloadFile.StartDownload(" + Quote(url) + ", " + Quote(DataPath("dl/three")) + ") ~= nil"));
  // An unknown URL raises no script error in either call; each one logs a line, hence the count of
  // 2.
  Run("DownloadFile.StopDownload('nowhere'); DownloadFile.Dispose('nowhere')");
  EXPECT_EQ(Logged("不存在下载的请求=>nowhere"), 2);
}

TEST_F(DownloadFileTest, StopDownloadClosesTheFileAndAbortsTheRequest) {
  httppeer::HttpPeer::Reply stall{200, Body(1000)};
  stall.stallAfter = 200;
  stall.ranges = false;
  peer_.Route("/stall", stall);
  const std::string path = DataPath("dl/stalled");
  Run(StartCall("/stall", path));
  // Waits for the bytes on disk and not for isDone, because the peer stalls after 200 bytes and
  // the stop has to reach a transfer that is still running.
  ASSERT_TRUE(StepUntil([&] { return Read(path + ".temp").size() == 200; }));
  // While the download holds the file, another handler may not open it.
  EXPECT_NE(ErrorOf("DownloadHandlerEx.New(" + Quote(path) + ")").find("open in another download"), std::string::npos);
  Run("h = req.downloadHandler; DownloadFile.StopDownload(" + Quote(peer_.Url("/stall")) + ")");
  // No frame is stepped between the stop and this reopening, so StopDownload must close the file
  // itself, before the request reports that it is done.
  EXPECT_EQ(ErrorOf("again = DownloadHandlerEx.New(" + Quote(path) + "); again:OnDispose()"), "");
  ASSERT_TRUE(LuaUntil("req.isDone"));
  EXPECT_EQ(Eval<std::string>("req.error"), "Request aborted");
  EXPECT_TRUE(Eval<bool>("next(DownloadFile.listRequest) == nil"));
}

TEST_F(DownloadFileTest, ATimeOutKeepsThePartAndDisposeClosesIt) {
  httppeer::HttpPeer::Reply stall{200, Body(1000)};
  stall.stallAfter = 300;
  peer_.Route("/stall", stall);
  const std::string path = DataPath("dl/slow");
  const std::string url = peer_.Url("/stall");
  // Set before Start, so that the stalled transfer runs into the limit soon.
  Run("DownloadFile.SetTimeoutValue(1)");
  Run(StartCall("/stall", path));
  ASSERT_TRUE(LuaUntil("req.isDone"));
  EXPECT_EQ(Eval<std::string>("req.error"), "Request timeout");
  // Relies on Body(300) being the beginning of Body(1000), as does the resumed result at the end.
  EXPECT_EQ(Read(path + ".temp"), Body(300));
  EXPECT_NE(ErrorOf("DownloadHandlerEx.New(" + Quote(path) + ")"), "");  // still open after the failure
  // Needed for two reasons: it closes the temp file, and it frees the URL, which the second Start
  // would otherwise find in the list.
  Run("DownloadFile.Dispose(" + Quote(url) + ")");
  peer_.Route("/stall", {200, Body(1000)});
  Run("DownloadFile.SetTimeoutValue(180)");
  Run(StartCall("/stall", path));
  ASSERT_TRUE(LuaUntil("req.isDone"));
  EXPECT_EQ(LastRange(), "bytes=300-");
  EXPECT_EQ(Read(path + ".temp"), Body(1000));
}

TEST_F(DownloadFileTest, HandlerNamesComeFromTheSavePath) {
  const std::string data = DataPath("");
  const std::string cwd = std::filesystem::current_path().string();
  // The cases use relative paths, which must resolve inside the data folder to be accepted. A bare
  // "c.zip" has no folder part, so DirectoryPath is empty.
  std::filesystem::current_path(data);
  const struct {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {{"a/b/c.zip", "c.zip", "a/b"}, {"c.zip", "c.zip", ""}};
  for (const auto& c : cases) {
    Run(std::string("h = DownloadHandlerEx.New('") + c.path + "')");
    EXPECT_EQ(Eval<std::string>("h.FileName"), c.name);
    EXPECT_EQ(Eval<std::string>("h.FileNameTemp"), std::string(c.name) + ".temp");
    EXPECT_EQ(Eval<std::string>("h.DirectoryPath"), c.folder);
    EXPECT_EQ(Eval<int>("h.DownedLength"), 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/" + c.path + ".temp"));
    Run("h:OnDispose()");
  }
  // The working directory belongs to the whole process, so later tests would inherit the change.
  std::filesystem::current_path(cwd);
}

TEST_F(DownloadFileTest, PathsOutsideTheDataFolderAreRefusedBeforeAnyRequest) {
  for (const char* path : {"/tmp/hall-outside/x.bin", "../x.bin", ""}) {
    const std::string error = ErrorOf(std::string("DownloadFile.StartDownload(") + Quote(peer_.Url("/ok")) + ", '" + path + "')");
    EXPECT_NE(error.find("outside the writable folder"), std::string::npos) << path << ": " << error;
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/hall-outside"));
  EXPECT_TRUE(Eval<bool>("next(DownloadFile.listRequest) == nil"));
  // Gives a wrongly queued request some frames to reach the peer before the count is checked.
  Step(3);
  EXPECT_EQ(peer_.RequestCount(), 0);
}

TEST_F(DownloadFileTest, ConstructorArgumentsAreChecked) {
  // The constructor takes exactly one string. The number 1 is refused as well, although Lua itself
  // converts numbers to strings freely.
  for (const char* code : {"DownloadHandlerEx.New()", "DownloadHandlerEx.New(1)", "DownloadHandlerEx.New('a', 'b')"})
    EXPECT_NE(ErrorOf(code).find("invalid arguments to ctor method: DownloadHandlerEx.New"), std::string::npos) << code;
}

TEST_F(DownloadFileTest, TheRequestListReadsAndIsReplacedAsATable) {
  peer_.Route("/f", {200, Body(10)});
  Run("r = " + StartCall("/f", DataPath("dl/t")));
  EXPECT_TRUE(Eval<bool>("DownloadFile.listRequest[" + Quote(peer_.Url("/f")) + "] == r"));
  // Assigning a table replaces the whole list: the URL's entry is gone and r is filed under
  // "other". The request itself carries on and still finishes.
  Run("DownloadFile.listRequest = { other = r }");
  ASSERT_EQ(DownloadFile::listRequest().size(), 1u);
  EXPECT_EQ(DownloadFile::listRequest()[0].first, "other");
  ASSERT_TRUE(LuaUntil("r.isDone"));
}

TEST_F(DownloadFileTest, QuittingReleasesEveryRequest) {
  httppeer::HttpPeer::Reply stall{200, Body(1000)};
  stall.stallAfter = 100;
  peer_.Route("/stall", stall);
  // The other tests need only static calls; this one has a component instance in place when the
  // engine quits.
  engine::Node::New("downloads")->AddComponent<DownloadFile>();
  const std::string path = DataPath("dl/quit");
  Run(StartCall("/stall", path));
  ASSERT_TRUE(StepUntil([&] { return Read(path + ".temp").size() == 100; }));
  engine_->Quit();
  EXPECT_TRUE(DownloadFile::listRequest().empty());
  EXPECT_EQ(ErrorOf("x = DownloadHandlerEx.New(" + Quote(path) + "); x:OnDispose()"), "");  // closed
}

}  // namespace
