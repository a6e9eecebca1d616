// IO.Launcher end to end: Lua scripts over the loopback peer, frames stepped by hand.

#include "net/mom/Pattern.h"
#include "tests/net/NetFixture.h"

namespace {

using mom::Pattern;

// Each test gets a UiLoop with the default 0.2 s interval, so trigger events and replies arrive at
// a drain, ten frames apart, and never in the middle of a script call.
class LauncherTest : public NetFixture {
 protected:
  void SetUp() override {
    // The base set-up creates the engine, which must exist before AddUiLoop can add a node.
    NetFixture::SetUp();
    AddUiLoop();
  }
  void Start(const std::string& tag, const std::string& connection, const std::string& more = "nil") {
    Run("IO.Launcher.Start('" + tag + "', Args(" + connection + ", " + more + "), trigger)");
  }
  void Open(const std::string& tag = "hall", const std::string& more = "nil") {
    // Both counts are taken before the start. Events() is zero-based, so index before is the first
    // new event, which lets Open be called several times in one test. A failed ASSERT leaves only
    // this helper, not the test that called it.
    const int before = EventCount();
    const int accepted = peer_.Connections();
    Start(tag, "'127.0.0.1:' .. PORT", more);
    ASSERT_TRUE(StepUntilEvents(before + 1));
    ASSERT_EQ(Events()[before], "OnOpen|0|");
    // The client may see the connection before the peer's accept has run.
    ASSERT_TRUE(peer_.WaitConnections(accepted + 1));
  }
};

TEST_F(LauncherTest, ArgsHaveTheirDefaultsAndEveryFieldIsWritable) {
  Run("a = IO.LauncherArgs.New()");
  EXPECT_EQ(Eval<std::string>("a.ConnectionStr"), "127.0.0.1:5001");
  EXPECT_EQ(Eval<int>("a.ReconnectDelay"), 1000);
  EXPECT_EQ(Eval<int>("a.KeepAliveInterval"), 10000);
  EXPECT_EQ(Eval<int>("a.KeepAliveCountDeadLine"), 5);
  EXPECT_TRUE(Eval<bool>("a.AutoReconnectEnabled"));
  Run("a.ConnectionStr = 'h:1' a.ReconnectDelay = 7 a.KeepAliveInterval = 8 a.KeepAliveCountDeadLine = 9 "
      "a.AutoReconnectEnabled = false");
  // The four values join without separators: "h:1", 7, 8 and 9 give "h:1789".
  EXPECT_EQ(Eval<std::string>("a.ConnectionStr .. a.ReconnectDelay .. a.KeepAliveInterval .. a.KeepAliveCountDeadLine"),
            "h:1789");
  EXPECT_FALSE(Eval<bool>("a.AutoReconnectEnabled"));
  EXPECT_NE(Eval<std::string>("tostring(a)"), "");
}

TEST_F(LauncherTest, ConnectionStringsConnectOrAreRefused) {
  const std::string port = std::to_string(peer_.Port());
  // Empty parts between colons are skipped, so a doubled or trailing colon still connects, while
  // a:1:2 has three real parts and is refused. The doubled backslash leaves \r for Lua to turn
  // into a carriage return. 99999999999 does not fit in 32 bits and is refused rather than
  // wrapped.
  struct Case {
    std::string text;
    std::string logged;  // "" when it connects
  } cases[] = {
      {"127.0.0.1:" + port, ""},
      {"127.0.0.1::" + port, ""},
      {"127.0.0.1:" + port + ":", ""},
      {"127.0.0.1: +" + port + "\\r", ""},  // white space around the number, as a line read from a file
      {"127.0.0.1", "Invalid connection string : 127.0.0.1"},
      {"a:1:2", "Invalid connection string : a:1:2"},
      {"127.0.0.1:x1", "Invalid port : x1"},
      {"127.0.0.1:99999999999", "Invalid port : 99999999999"},
  };
  int opens = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The accepted connections stay registered, so each case needs its own tag; a repeated one
    // would raise an error.
    const std::string tag = "t" + std::to_string(i);
    Start(tag, "'" + c.text + "'");
    // A refused string must leave no registration behind, and an accepted one is registered as
    // soon as Start returns.
    EXPECT_EQ(io::Launcher::Has(tag), c.logged.empty()) << c.text;
    if (!c.logged.empty()) EXPECT_EQ(Logged("[Error]" + c.logged), 1) << c.text;
    else ++opens;
  }
  EXPECT_TRUE(StepUntilEvents(opens));
  EXPECT_TRUE(peer_.WaitConnections(opens));
  for (const std::string& e : Events()) EXPECT_EQ(e, "OnOpen|0|");
}

// Port 0 passes the text checks; the client refuses it on the start thread, which ends alone.
TEST_F(LauncherTest, PortZeroStaysRegisteredAndNeverOpens) {
  Start("zero", "'127.0.0.1:0'");
  EXPECT_TRUE(io::Launcher::Has("zero"));
  EXPECT_TRUE(StepUntil([&] { return Logged("Address must be setted before start!") == 1; }));
  // Reconnect refuses it the same way: logged, never raised to the script.
  EXPECT_EQ(ErrorOf("IO.Launcher.Reconnect('zero')"), "");
  EXPECT_TRUE(StepUntil([&] { return Logged("Address must be setted before start!") == 2; }));
  // Thirty frames are 0.6 s, three drain intervals, so an event that had been queued would have
  // arrived.
  Step(30);
  EXPECT_EQ(EventCount(), 0);
}

TEST_F(LauncherTest, DuplicateTagRaisesAScriptErrorAndStartsNothing) {
  Open("hall");
  // The error has to name the tag. The checks after it show that the first connection is still the
  // only one, both in the registry and at the peer.
  EXPECT_NE(ErrorOf("IO.Launcher.Start('hall', Args('127.0.0.1:' .. PORT), trigger)").find("hall"), std::string::npos);
  EXPECT_EQ(io::Launcher::Count(), 1u);
  Step(30);
  EXPECT_EQ(peer_.Connections(), 1);
}

TEST_F(LauncherTest, OpenPushAndCloseReachTheTriggerInOrderWithExactBytes) {
  // Lengths are given explicitly, because a view built from a plain literal would end at the first
  // zero byte.
  peer_.Welcome(B(std::string_view("we\0lc", 5)));
  Open();
  peer_.Push(B(std::string_view("\0\1\0", 3)));
  peer_.Push({});
  // The four events are the open, the welcome bytes, the three-byte push and the empty push, which
  // still counts as an event of its own.
  ASSERT_TRUE(StepUntilEvents(4));
  Run("IO.Launcher.Stop('hall')");
  // The tag is free as soon as Stop returns, although OnClose reaches the script only at a later
  // drain.
  EXPECT_FALSE(io::Launcher::Has("hall"));
  ASSERT_TRUE(StepUntilEvents(5));
  // "OnPush|0|" is 9 characters, so the lengths are 9 + 5 = 14 and 9 + 3 = 12.
  const std::vector<std::string> expected = {"OnOpen|0|", std::string("OnPush|0|we\0lc", 14),
                                             std::string("OnPush|0|\0\1\0", 12), "OnPush|0|", "OnClose|Stop|"};
  EXPECT_EQ(Events(), expected);
  EXPECT_TRUE(peer_.WaitDisconnections(1));
}

// Stop waits for the start thread, so its stop is always handed over after the start.
TEST_F(LauncherTest, StopRightAfterStartLeavesNoConnection) {
  // The same tag is used twenty times, which works only because Stop has released it before the
  // next Start.
  for (int i = 0; i < 20; ++i)
    Run("IO.Launcher.Start('quick', Args('127.0.0.1:' .. PORT), trigger) IO.Launcher.Stop('quick')");
  Open("probe");  // every earlier job has run once this one opened
  Run("IO.Launcher.Stop('probe')");
  ASSERT_TRUE(StepUntil([&] { return Events().back() == "OnClose|Stop|"; }));
  EXPECT_TRUE(peer_.WaitDisconnections(peer_.Connections()));
  Step(20);
  // Whether a quick connection got as far as opening depends on timing, so no fixed number is
  // expected, only one close for each open.
  int opens = 0, closes = 0;
  for (const std::string& e : Events()) {
    opens += e == "OnOpen|0|";
    closes += e == "OnClose|Stop|";
  }
  EXPECT_EQ(opens, closes);
}

TEST_F(LauncherTest, PushAndSubReachThePeerWithEmbeddedZeros) {
  Open();
  Run("IO.Launcher.Push('hall', 'a\\0b') IO.Launcher.Sub('hall', 'news')");
  // Sub is sent after Push on the same connection, so once it has arrived the Push has too and can
  // be counted without another wait.
  ASSERT_TRUE(peer_.WaitPattern(static_cast<uint8_t>(Pattern::Sub), 1));
  ASSERT_EQ(peer_.CountPattern(static_cast<uint8_t>(Pattern::Push)), 1u);
  for (const auto& m : peer_.Received()) {
    if (m.bytes[0] == static_cast<uint8_t>(Pattern::Push)) {
      // The first byte on the wire is the pattern, which is 0 for Push; the payload a, 0, b
      // follows unchanged.
      EXPECT_EQ(m.bytes, B(std::string_view("\0a\0b", 4)));
    }
  }
}

TEST_F(LauncherTest, ErrorEventWhenTheConnectionFails) {
  peer_.StopListening();
  // Reconnecting is switched off so that retries do not add further events.
  Start("hall", "'127.0.0.1:' .. PORT", "{AutoReconnectEnabled = false}");
  ASSERT_TRUE(StepUntilEvents(1));
  // rfind from position 0 is a prefix test; the detail after it depends on the system.
  EXPECT_EQ(Events()[0].rfind("OnError|Connection failed, detail ", 0), 0u) << Events()[0];
}

// Nobody listens, so the connection can never have opened when the request is handled.
TEST_F(LauncherTest, RequestWithoutSessionAnswers8AndEmptyBytesAtTheNextDrain) {
  peer_.StopListening();
  Start("hall", "'127.0.0.1:' .. PORT", "{AutoReconnectEnabled = false}");
  Run("reply = nil IO.Launcher.Request('hall', 'q', function(err, data) reply = err .. '|' .. data end)");
  // Real time passes here but no frame does, so the network thread can handle the request while
  // its answer stays queued.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Step(5);  // 0.1 s: no drain yet
  EXPECT_TRUE(Eval<bool>("reply == nil"));
  ASSERT_TRUE(StepUntil([&] { return !Eval<bool>("reply == nil"); }));
  EXPECT_EQ(Eval<std::string>("reply"), "8|");
}

TEST_F(LauncherTest, RequestAnswersTheServersCodeAndBytes) {
  Open();
  Run("replies = {} function onReply(err, data) replies[#replies + 1] = err .. '|' .. data end");
  Run("IO.Launcher.Request('hall', 'e\\0cho', onReply)");
  // The first reply must be in before the peer's answer is changed, or it could carry the new
  // code. Until then the peer echoes the request with code 0.
  ASSERT_TRUE(StepUntil([&] { return Eval<int>("#replies") == 1; }));
  peer_.AnswerWith(517, B(std::string_view("r\0", 2)));
  Run("IO.Launcher.Request('hall', 'x', onReply)");
  ASSERT_TRUE(StepUntil([&] { return Eval<int>("#replies") == 2; }));
  EXPECT_EQ(Eval<std::string>("replies[1]"), std::string("0|e\0cho", 7));
  EXPECT_EQ(Eval<std::string>("replies[2]"), std::string("517|r\0", 6));
}

TEST_F(LauncherTest, LagAnswersTheRoundTripOrNoLagWithoutSession) {
  Open("live");
  Run("lags = {} IO.Launcher.Lag('live', function(ms) lags.live = ms end)");
  ASSERT_TRUE(StepUntil([&] { return Eval<bool>("lags.live ~= nil"); }));
  // A round trip over loopback can round down to 0, so zero is a valid lag. The largest int is
  // kept for "no session", as the second half shows.
  EXPECT_GE(Eval<int>("lags.live"), 0);
  EXPECT_LT(Eval<int>("lags.live"), 2147483647);

  peer_.StopListening();
  Start("dead", "'127.0.0.1:' .. PORT", "{AutoReconnectEnabled = false}");
  Run("IO.Launcher.Lag('dead', function(ms) lags.dead = ms end)");
  ASSERT_TRUE(StepUntil([&] { return Eval<bool>("lags.dead ~= nil"); }));
  EXPECT_EQ(Eval<int>("lags.dead"), 2147483647);
}

TEST_F(LauncherTest, UnknownTagIsLoggedAndNeverCallsBack) {
  Run(R"(
    called = false
    local function cb() called = true end
    IO.Launcher.Request('nope', 'q', cb)
    IO.Launcher.Lag('nope', cb)
    IO.Launcher.Push('nope', 'p')
    IO.Launcher.Sub('nope', 's')
    IO.Launcher.Reconnect('nope')
    IO.Launcher.Stop('nope')
  )");
  // One line for each of the six calls. None of them raises a script error, which would have ended
  // the script early.
  EXPECT_EQ(Logged("[Error]No TcpClient Tag nope"), 6);
  // Forty frames cover four drain intervals, enough for a wrongly queued callback to run.
  Step(40);
  EXPECT_FALSE(Eval<bool>("called"));
}

TEST_F(LauncherTest, ServerRequestIsLoggedAndNeverAnswered) {
  Open();
  peer_.Request(B("ask"));
  ASSERT_TRUE(StepUntil([&] { return Logged("Client shouldn't handle request!") == 1; }));
  // This push is a marker: an answer to the request would have been sent before it, so once it
  // arrives the count of responses is final.
  Run("IO.Launcher.Push('hall', 'sync')");
  ASSERT_TRUE(peer_.WaitPattern(static_cast<uint8_t>(Pattern::Push), 1));
  EXPECT_EQ(peer_.CountPattern(static_cast<uint8_t>(Pattern::Response)), 0u);
}

TEST_F(LauncherTest, StartAfterStopAllIsRefusedAndRegistersNothing) {
  Open();
  Run("IO.Launcher.StopAll()");
  EXPECT_EQ(io::Launcher::Count(), 0u);
  EXPECT_TRUE(peer_.WaitDisconnections(1));
  // The refusal is only logged, so the script runs on; the checks below look at the registry and
  // the log.
  Start("late", "'127.0.0.1:' .. PORT");
  EXPECT_FALSE(io::Launcher::Has("late"));
  EXPECT_EQ(Logged("[Error]IO.Launcher.Start refused after StopAll : late"), 1);
  io::NetLoop::Join();  // the loop thread has ended for good
}

TEST_F(LauncherTest, DestroyingUiLoopStopsEveryConnectionAndTheLoop) {
  Open("a");
  Open("b");
  ASSERT_TRUE(peer_.WaitConnections(2));
  EXPECT_TRUE(Eval<bool>("IO.UiLoop.Active"));
  engine::Object::DestroyImmediate(uiLoop_);
  // TearDown destroys the node when this pointer is set, so it is cleared to avoid a second
  // destruction.
  uiLoop_ = nullptr;
  EXPECT_EQ(io::Launcher::Count(), 0u);
  EXPECT_TRUE(peer_.WaitDisconnections(2));
  // Waiting for the loop thread to end makes sure its close events have been posted before the
  // warnings are counted.
  io::NetLoop::Join();
  EXPECT_TRUE(Eval<bool>("IsNil(IO.UiLoop.Ins)"));
  EXPECT_FALSE(Eval<bool>("IO.UiLoop.Active"));
  // The close events came after the component: dropped, one warning for the whole run.
  EXPECT_EQ(Logged("UiLoop is missing"), 1);
  Step(20);
  // Only the two OnOpen events from before the destruction ever reached the script.
  EXPECT_EQ(EventCount(), 2);
}

TEST_F(LauncherTest, UnansweredKeepAliveClosesAndReconnects) {
  // Set before Open, so that not even the first ping is answered.
  peer_.AnswerPings(false);
  Open("hall", "{KeepAliveInterval = 30, KeepAliveCountDeadLine = 1, ReconnectDelay = 20}");
  ASSERT_TRUE(StepUntilEvents(3));
  // A missed keep-alive is reported with the same reason as a close by the peer, though here the
  // peer never closed anything.
  EXPECT_EQ(Events()[1], "OnClose|ClosedByRemotePeer|");
  EXPECT_EQ(Events()[2], "OnOpen|0|");
  EXPECT_GE(peer_.CountPattern(static_cast<uint8_t>(Pattern::Ping)), 1u);
  // The new connection gets no answers either and may close again before these checks, so they are
  // lower bounds.
  EXPECT_GE(peer_.Connections(), 2);
}

TEST_F(LauncherTest, PeerCloseAndScriptReconnectOpenAgain) {
  Open("hall", "{ReconnectDelay = 20}");
  peer_.Fin();
  ASSERT_TRUE(StepUntilEvents(3));
  EXPECT_EQ(Events()[1], "OnClose|ClosedByRemotePeer|");
  EXPECT_EQ(Events()[2], "OnOpen|0|");
  Run("IO.Launcher.Reconnect('hall')");
  ASSERT_TRUE(StepUntilEvents(5));
  // A reconnect asked for by the script closes the old connection with the reason Stop, unlike the
  // close by the peer above.
  EXPECT_EQ(Events()[3], "OnClose|Stop|");
  EXPECT_EQ(Events()[4], "OnOpen|0|");
}

}  // namespace
