// IO.WebSocketLauncher, IO.WebSocketDispatcher and IO.WebSocketDelegate end to end: real Lua,
// UiLoop and the loopback peer.

#include <filesystem>

#include "net/WebSocketLauncher.h"
#include "net/mom/MessageBuilder.h"
#include "tests/websocket/WsFixture.h"

namespace {

using mom::Pattern;

// Linux lists one entry per live thread in /proc/self/task, so the result covers the whole
// process, the peer's threads included. Only differences between two calls mean anything.
int Threads() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) n += entry.exists();
  return n;
}

// Drives the launcher through Lua globals: SetUp publishes the peer's address as URI and the
// launcher as WS, and the scripts in the tests build on both.
class WsLuaTest : public WsFixture {
 protected:
  void SetUp() override {
    WsFixture::SetUp();
    Run("URI = '" + ws_.Uri() + "' WS = IO.WebSocketLauncher");
  }
  // The launcher's clients are static state that outlives a fixture object. They are stopped
  // first, while the peer they talk to still exists, and so that no tag such as 'w' stays taken
  // for the next test.
  void TearDown() override {
    io::WebSocketLauncher::StopAll();
    WsFixture::TearDown();
  }
  // Starts `tag` and waits for its "OnOpen".
  void Open(const std::string& tag, const std::string& more = "nil") {
    // Taken before the start, so Events()[before] is this client's first event even when earlier
    // clients left events, or when a push follows the open in the same drain. `more` is pasted in
    // as Lua source, so it must be a valid expression. A failing ASSERT leaves only this helper,
    // not the calling test.
    const int before = EventCount();
    Run("WS.Start('" + tag + "', Args(URI, " + more + "), trigger)");
    ASSERT_TRUE(Wait([&] { return EventCount() > before; }));
    ASSERT_EQ(Events()[before], "OnOpen|0|");
  }
};

// Keep-alive and reconnect run on the net loop, which only Init starts. The 40 ms settings would
// show quickly if anything else drove them.
TEST_F(WsLuaTest, StartWithoutInitCarriesButNeverPingsOrReconnects) {
  AddUiLoop(0);
  Open("w", "{KeepAliveInterval = 40, ReconnectDelay = 40}");
  Run("WS.Request('w', 'ask', function(e, b) reply = e .. '|' .. b end)");
  ASSERT_TRUE(Wait([&] { return Eval<bool>("reply ~= nil"); }));
  EXPECT_EQ(Eval<std::string>("reply"), "0|ask");
  Pass(15);  // several keep-alive intervals of silence
  EXPECT_EQ(ws_.CountPattern(static_cast<uint8_t>(Pattern::Ping)), 0u);
  ws_.CloseWith(1000);
  ASSERT_TRUE(Wait([&] { return EventCount() == 2; }));
  EXPECT_EQ(Events()[1], "OnClose||");
  Pass(15);
  EXPECT_EQ(ws_.Connections(), 1);
  EXPECT_FALSE(io::NetLoop::Started());
}

// One loop thread per process, whichever launcher starts it; once stopped, none again.
TEST_F(WsLuaTest, OneLoopThreadForBothLaunchersAndNoneAfterStopAll) {
  AddUiLoop(0);
  // Counted with the fixture in place but before any client opens, so the later differences come
  // from the loop alone.
  const int before = Threads();
  Run("WS.Init()");
  const int running = Threads();
  EXPECT_GT(running, before);
  Run("WS.Init() IO.Launcher.Init()");
  EXPECT_EQ(Threads(), running);
  Run("WS.StopAll()");
  // Without the join the ending thread might still be counted in `stopped`, and the comparison
  // after the second Init would fail for the wrong reason.
  io::NetLoop::Join();
  const int stopped = Threads();
  Run("WS.Init() IO.Launcher.Init()");
  EXPECT_EQ(Threads(), stopped);
  EXPECT_TRUE(io::NetLoop::Stopped());
  // A stopped loop takes away only the timers: a new client still connects and gets its replies.
  Open("after");
  Run("WS.Request('after', 'still', function(e, b) reply = b end)");
  ASSERT_TRUE(Wait([&] { return Eval<bool>("reply ~= nil"); }));
  EXPECT_EQ(Eval<std::string>("reply"), "still");
}

TEST_F(WsLuaTest, DuplicateTagRaisesAndTheFirstClientStays) {
  AddUiLoop(0);
  Open("w");
  EXPECT_NE(ErrorOf("WS.Start('w', Args(URI), trigger)").find("WebSocketClient Tag already started : w"),
            std::string::npos);
  EXPECT_EQ(io::WebSocketLauncher::Count(), 1u);
  // A reply through the same tag shows that the failed Start neither replaced nor closed the first
  // client.
  Run("WS.Request('w', 'first', function(e, b) reply = b end)");
  ASSERT_TRUE(Wait([&] { return Eval<bool>("reply ~= nil"); }));
  EXPECT_EQ(Eval<std::string>("reply"), "first");
  EXPECT_EQ(ws_.Connections(), 1);
}

TEST_F(WsLuaTest, UnknownTagsLogOneLineEachAndNeverCallBack) {
  Run(R"(
    called = false
    WS.Stop('nope') WS.Reconnect('nope') WS.Sub('nope', 's') WS.Push('nope', 'p')
    WS.Request('nope', 'r', function() called = true end)
    WS.Lag('nope', function() called = true end)
  )");
  // Leaves a late callback some frames to show up before `called` is checked.
  Pass(3);
  for (const char* op : {"Stop", "Reconnect", "Sub", "Push", "Request", "Lag"})
    EXPECT_EQ(Logged(std::string("[Error]") + op + " No WebSocketClient Tag nope"), 1) << op;
  EXPECT_FALSE(Eval<bool>("called"));
}

// A keep-alive close leaves the client registered without a socket: answers come at once.
TEST_F(WsLuaTest, WithoutSocketRequestAndLagAnswerAtOnceAndARemovedTagOnlyLogs) {
  AddUiLoop(0);
  Run("WS.Init()");
  ws_.AnswerPings(false);
  // The client closes once its unanswered pings exceed the dead line, so with 0 the first ping is
  // enough. Reconnecting is off because a new socket would end the state under test.
  Open("w", "{KeepAliveInterval = 40, KeepAliveCountDeadLine = 0, AutoReconnectEnabled = false}");
  ASSERT_TRUE(Wait([&] { return EventCount() == 2; }));
  EXPECT_EQ(Events()[1], "OnClose|ClosedByRemotePeer|");
  // `now` is joined in the same chunk, with no frame between. If either callback came later, its
  // variable would still be nil and the concatenation would raise.
  Run(R"(
    WS.Request('w', 'r', function(e, b) reply = e .. '|' .. b end)
    WS.Lag('w', function(l) lag = l end)
    WS.Sub('w', 'skipped') WS.Push('w', 'skipped')
    now = reply .. ' ' .. lag
  )");
  // Error 8 with an empty body, then the largest int32, which is the "no lag" value.
  EXPECT_EQ(Eval<std::string>("now"), "8| 2147483647");
  // Stop removes the tag even from a client without a socket. From then on a request is only
  // logged and its callback is dropped, unlike the immediate error 8 above.
  Run("WS.Stop('w') reply = nil WS.Request('w', 'r', function(e, b) reply = e end)");
  Pass(3);
  EXPECT_EQ(Logged("[Error]Request No WebSocketClient Tag w"), 1);
  EXPECT_TRUE(Eval<bool>("reply == nil"));
  EXPECT_EQ(ws_.CountPattern(static_cast<uint8_t>(Pattern::Sub)), 0u);
}

// The reply reaches its callback straight from the client, ahead of a push queued in UiLoop.
TEST_F(WsLuaTest, ARequestsReplyNeedsNoUiLoopDrain) {
  AddUiLoop(10);  // 500 frames between drains
  Run("WS.Start('w', Args(URI), trigger)");
  // The open event itself has to wait for a drain, up to 500 frames, hence the wide limit. The
  // next drain is then a full gap away.
  ASSERT_TRUE(StepUntil([&] { return EventCount() == 1; }, 2000));
  ws_.Push(B("queued"));
  Run("WS.Request('w', 'now', function(e, b) reply = b end)");
  // The limit of 300 stays below the 500 frames of the gap, so the reply cannot have come by way
  // of a drain.
  ASSERT_TRUE(StepUntil([&] { return Eval<bool>("reply ~= nil"); }, 300));
  EXPECT_EQ(Eval<std::string>("reply"), "now");
  EXPECT_EQ(EventCount(), 1);
  // The push was sent ahead of the reply on the same connection, so it has arrived by now and is
  // waiting in the queue.
  EXPECT_GE(io::UiLoop::Pending(), 1u);
}

TEST_F(WsLuaTest, EventsReachTheTriggerInOrderWithZeroBytesIntact) {
  AddUiLoop(0.2f);
  ws_.Welcome(B(std::string("hi\0there", 8)));
  Open("w");
  ASSERT_TRUE(Wait([&] { return EventCount() == 2; }));
  ws_.Push(B(std::string("\0", 1)));
  Run("WS.Sub('w', 'room') WS.Push('w', 'up\\0')");
  ASSERT_TRUE(Wait([&] { return EventCount() == 3; }));
  Run("WS.Stop('w')");
  ASSERT_TRUE(Wait([&] { return EventCount() == 4; }));
  // Explicit lengths keep the zero bytes, at which a plain literal would end: "OnPush|0|" is 9
  // bytes, plus 8 for the welcome makes 17, plus 1 for the lone zero makes 10.
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnOpen|0|", std::string("OnPush|0|hi\0there", 17),
                                                 std::string("OnPush|0|\0", 10), "OnClose|Stop|"}));
  const auto got = ws_.Received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].joined, mom::MessageBuilder::Sub("room"));
  EXPECT_EQ(got[1].joined, mom::MessageBuilder::Push(B(std::string("up\0", 3))));
}

TEST_F(WsLuaTest, TheDispatcherHandsOverAndNeverAnswersRequests) {
  AddUiLoop(0);
  auto log = mom::CaptureLog();
  Run(R"(
    d = IO.WebSocketDispatcher.New(trigger)
    d:OnOpen() d:OnPush('a\0') d:OnClose('Stop') d:OnError('bad')
    answered = false
    d:OnRequest('q', function() answered = true end)
  )");
  // Five calls but four events: OnRequest queues nothing for the trigger.
  ASSERT_TRUE(Wait([&] { return EventCount() == 4; }));
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnOpen|0|", std::string("OnPush|0|a\0", 11), "OnClose|Stop|",
                                                 "OnError|bad|"}));
  EXPECT_TRUE(log->Has("Client shouldn't handle request!"));
  EXPECT_FALSE(Eval<bool>("answered"));
  EXPECT_NE(Eval<std::string>("tostring(d)"), "");
  // With no UiLoop an event is dropped with UiLoop's one warning.
  engine::Object::DestroyImmediate(uiLoop_);
  uiLoop_ = nullptr;
  Run("d:OnOpen() d:OnPush('x')");
  EXPECT_EQ(Logged("UiLoop is missing"), 1);
}

TEST_F(WsLuaTest, DelegateSocketsReportEveryEventToScriptHandlers) {
  // Two open handlers are added on purpose: the first raises, and the second must still run and
  // receive the very same socket object.
  Run(R"(
    D = IO.WebSocketDelegate
    seen = {}
    local function note(text) seen[#seen + 1] = text end
    s = D.CreateWebSocket(URI)
    D.WebSocketOnOpenDelegate(s, function(sock) error('first handler fails') end)
    D.WebSocketOnOpenDelegate(s, function(sock) note('open ' .. tostring(sock == s)) end)
    D.WebSocketOnMessageDelegate(s, function(sock, text) note('text|' .. text) end)
    D.WebSocketOnBinaryDelegate(s, function(sock, bytes) note('binary|' .. bytes) end)
    D.WebSocketOnClosedDelegate(s, function(sock, code, reason) note('closed|' .. code .. '|' .. reason) end)
    D.WebSocketOnErrorDelegate(s, function(sock, text) note('error|' .. text) end)
    D.WebSocketOnErrorDescDelegate(s, function(sock, text) note('desc|' .. text) end)
    D.Open(s)
  )");
  auto count = [&] { return Eval<int>("#seen"); };
  ASSERT_TRUE(Wait([&] { return count() == 1; }));
  // The client can see the open before the peer has counted the connection, and the raw sends
  // below need that connection.
  ASSERT_TRUE(ws_.WaitConnections(1));
  EXPECT_EQ(Logged("first handler fails"), 1);
  EXPECT_EQ(Logged("stack traceback"), 1);
  ws_.SendRaw(B("h\xc3\xa9llo"), true);
  ws_.SendRaw(B(std::string("\0\1", 2)));
  ASSERT_TRUE(Wait([&] { return count() == 3; }));
  Run("D.Send(s, 'abc\\255')");
  ASSERT_TRUE(ws_.WaitMessages(1));
  ws_.CloseWith(4001, "bye");
  ASSERT_TRUE(Wait([&] { return count() == 4; }));
  std::vector<std::string> seen;
  for (int i = 1; i <= count(); ++i) seen.push_back(Eval<std::string>("seen[" + std::to_string(i) + "]"));
  EXPECT_EQ(seen, (std::vector<std::string>{"open true", "text|h\xc3\xa9llo", std::string("binary|\0\1", 9),
                                            "closed|4001|bye"}));
  const auto sent = ws_.Received();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].text);
  // Lua's \255 is the single byte 0xff, which is not valid UTF-8. Send makes a text message, so
  // the byte goes out as U+FFFD, encoded as ef bf bd.
  EXPECT_EQ(sent[0].raw, B("abc\xef\xbf\xbd"));
  EXPECT_NE(Eval<std::string>("tostring(s)"), "");
}

// A socket nobody holds any more still lives to its last event.
TEST_F(WsLuaTest, AnOpenedSocketLivesUntilItsLastEvent) {
  // The only script reference is a local that ends with its block. The collections run right after
  // Open, so `closed` can be set only if something other than the script keeps the socket and its
  // handlers alive.
  Run(R"(
    D = IO.WebSocketDelegate
    do
      local s = D.CreateWebSocket(URI)
      D.WebSocketOnOpenDelegate(s, function(sock) D.Close(sock) end)
      D.WebSocketOnClosedDelegate(s, function(sock, code, reason) closed = code end)
      D.Open(s)
    end
    collectgarbage() collectgarbage()
  )");
  ASSERT_TRUE(Wait([&] { return Eval<bool>("closed ~= nil"); }));
  EXPECT_EQ(Eval<int>("closed"), 1000);
  EXPECT_TRUE(Wait([] { return engine::WebSocket::Live() == 0; }));
}

TEST_F(WsLuaTest, DelegateErrorsPingsAndNullSockets) {
  // The calls with nil must return quietly, since an error would end the chunk before `helper` is
  // set.
  Run(R"(
    D = IO.WebSocketDelegate
    seen = {}
    bad = D.CreateWebSocket('ws://127.0.0.1:1/')
    D.WebSocketOnErrorDelegate(bad, function(sock, text) seen[#seen + 1] = 'error|' .. text end)
    D.WebSocketOnErrorDescDelegate(bad, function(sock, text) seen[#seen + 1] = 'desc|' .. text end)
    D.Open(bad)
    pinging = D.CreateWebSocket(URI, true, 40, 999)
    D.Open(pinging)
    D.Open(nil) D.Close(nil) D.Send(nil, 'x') D.WebSocketOnOpenDelegate(nil, function() end)
    helper = D.New()
  )");
  ASSERT_TRUE(Wait([&] { return Eval<int>("#seen") == 2; }));
  EXPECT_EQ(Eval<std::string>("seen[1]"), "error|Connection refused");
  EXPECT_EQ(Eval<std::string>("seen[2]"), "desc|Connection refused");
  // These are WebSocket control frames, counted apart from the Ping messages of the protocol above
  // them.
  ASSERT_TRUE(Wait([&] { return ws_.ControlPings() >= 2; }));
  Run("D.Close(pinging)");
  // The globals `bad` and `pinging` still refer to their sockets, so the count falls with the last
  // event and does not wait for Lua to collect them.
  ASSERT_TRUE(Wait([] { return engine::WebSocket::Live() == 0; }));
  EXPECT_NE(Eval<std::string>("tostring(helper)"), "");
}

}  // namespace
