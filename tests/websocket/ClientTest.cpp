// The message protocol over WebSocket: a C++ client against the loopback peer, frames stepped
// by hand.

#include <algorithm>
#include <atomic>

#include "engine/TlsTrust.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/Pattern.h"
#include "tests/support/TestCa.h"
#include "tests/websocket/WsFixture.h"

namespace {

using mom::MessageBuilder;
using mom::Pattern;
using mom::Result;

constexpr int32_t kNoLag = io::WebSocketClient::kNoLag;

class WsClientTest : public WsFixture {
 protected:
  std::shared_ptr<Recorder> rec_;
};

// The slices of each sent message and what they join to.
TEST_F(WsClientTest, MessagesGoAsTheirSlicesInOneBinaryMessage) {
  auto client = Open(rec_);
  struct Case {
    size_t body;  // message bytes, pattern byte included
    std::vector<uint8_t> flags;
    size_t wire;
  } cases[] = {
      {4095, {1}, 4098},
      {4096, {2, 1}, 4102},
      {255 * 4095, std::vector<uint8_t>(), 255 * 4098},
  };
  for (uint8_t f = 255; f >= 1; --f) cases[2].flags.push_back(f);
  size_t seen = ws_.Received().size();
  for (const Case& c : cases) {
    Bytes data(c.body - 1);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    bool refused = false;
    client->Push(data, [&](bool ok) { refused = !ok; });
    ASSERT_TRUE(ws_.WaitMessages(seen + 1));
    const auto m = ws_.Received()[seen++];
    EXPECT_FALSE(refused);
    EXPECT_FALSE(m.text);
    EXPECT_EQ(m.raw.size(), c.wire);
    EXPECT_TRUE(m.wellFormed);
    std::vector<uint8_t> flags;
    for (size_t at = 0; at < m.raw.size(); at += (m.raw[at] | (m.raw[at + 1] << 8)) + 2) flags.push_back(m.raw[at + 2]);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(m.joined, MessageBuilder::Push(data));
  }
  // One byte more than 255 slices hold: refused, and a request of that size answers 2.
  bool pushed = true;
  client->Push(Bytes(255 * 4095), [&](bool ok) { pushed = ok; });
  EXPECT_FALSE(pushed);
  std::vector<uint16_t> errors;
  client->Request(Bytes(255 * 4095 - 2), [&](const Result& r) { errors.push_back(r.Err); });
  EXPECT_EQ(errors, std::vector<uint16_t>{mom::ErrorCode::SendFailed});
  // The refused request left no entry: the next one is sent and answered.
  client->Request(B("x"), [&](const Result& r) { errors.push_back(r.Err); });
  ASSERT_TRUE(Wait([&] { return errors.size() == 2; }));
  EXPECT_EQ(errors[1], 0);
}

// What the peer sends, raw, and what reaches the dispatcher.
TEST_F(WsClientTest, EachReceivedMessageIsReadAsExactlyOneSlice) {
  auto log = mom::CaptureLog();
  auto client = Open(rec_);
  const Bytes payload = {'p', 0, 'q', 0xff};
  auto withHeader = [&](uint8_t lo, uint8_t hi, uint8_t flag, Bytes rest) {
    Bytes m = {lo, hi, flag};
    m.insert(m.end(), rest.begin(), rest.end());
    return m;
  };
  Bytes push = {0};
  push.insert(push.end(), payload.begin(), payload.end());
  ws_.SendRaw(withHeader(0xAB, 0xCD, 1, push));            // length bytes never read
  ws_.SendRaw(withHeader(0x05, 0x00, 2, push));            // flag 2: ignored whole
  ws_.SendRaw(withHeader(0x00, 0x00, 1, B(std::string("\0text", 5))), true);  // text: read like binary
  ws_.SendRaw({0x01, 0x00});                               // too short for the flag
  ws_.SendRaw(withHeader(0x09, 0x00, 1, {2, 0x07}));       // a response without its fields
  ws_.SendRaw(withHeader(0x01, 0x00, 1, {9, 1, 2}));       // a pattern without an action
  ws_.SendRaw(withHeader(0x01, 0x00, 1, B(std::string("\0last", 5))));
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnPush") == 3; })) << ::testing::PrintToString(rec_->events);
  Pass(5);
  const std::string p(payload.begin(), payload.end());
  EXPECT_EQ(rec_->events, (std::vector<std::string>{"OnOpen", "OnPush|" + p, "OnPush|text", "OnPush|last"}))
      << ::testing::PrintToString(rec_->events);
  int dropped = 0;
  for (const auto& line : log->Lines()) dropped += line.find("Unable to read beyond the end") != std::string::npos;
  EXPECT_EQ(dropped, 2) << ::testing::PrintToString(log->Lines());
  EXPECT_TRUE(client->IsOpen());
}

TEST_F(WsClientTest, RequestsCarryRisingSerialsAndTheirRepliesByteExact) {
  auto log = mom::CaptureLog();
  auto client = Open(rec_);
  std::vector<std::pair<uint16_t, std::string>> replies;
  auto keep = [&](const Result& r) { replies.emplace_back(r.Err, std::string(r.Data.begin(), r.Data.end())); };
  const std::string body("a\0b\xff", 4);
  client->Request(B(body), keep);
  client->Request(B("second"), keep);
  ASSERT_TRUE(Wait([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[0], std::make_pair(uint16_t{0}, body));
  EXPECT_EQ(replies[1], std::make_pair(uint16_t{0}, std::string("second")));
  auto sent = ws_.Received();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2].joined, MessageBuilder::Request(1, B(body)));
  EXPECT_EQ(sent.back().joined, MessageBuilder::Request(2, B("second")));

  // A chosen code comes back with its data; an empty request answers 4 at once, unsent.
  ws_.AnswerWith(77, B("why"));
  client->Request(B("q"), keep);
  client->Request({}, keep);
  EXPECT_EQ(replies.back(), std::make_pair(uint16_t{mom::ErrorCode::EmptyRequest}, std::string()));
  ASSERT_TRUE(Wait([&] { return replies.size() == 4; }));
  EXPECT_EQ(replies.back(), std::make_pair(uint16_t{77}, std::string("why")));

  // A response nobody waits for is warned and dropped.
  ws_.SendRaw(Sliced(MessageBuilder::Response(999, 0, B("late"))));
  ASSERT_TRUE(Wait([&] { return log->Has("999 not exist in request pool"); }));
  EXPECT_EQ(replies.size(), 4u);
}

// 65535 requests left unanswered: the serial wraps to 0, then meets 1 still pending.
TEST_F(WsClientTest, SerialsWrapAndAPendingSerialAnswersFive) {
  auto client = Open(rec_);
  ws_.AnswerRequests(false);
  const size_t before = ws_.Received().size();
  auto errors = std::make_shared<std::vector<uint16_t>>();
  auto keep = [errors](const Result& r) { errors->push_back(r.Err); };
  for (int i = 0; i < 65536; ++i) client->Request(B("r"), keep);
  client->Request(B("r"), keep);
  EXPECT_EQ(*errors, std::vector<uint16_t>{mom::ErrorCode::SerialPending});
  ASSERT_TRUE(ws_.WaitMessages(before + 65536, std::chrono::seconds(60)));
  const auto sent = ws_.Received();
  EXPECT_EQ(sent[before + 65534].joined, MessageBuilder::Request(65535, B("r")));
  EXPECT_EQ(sent[before + 65535].joined, MessageBuilder::Request(0, B("r")));
  // The stop answers each of them once.
  client->Stop();
  ASSERT_TRUE(Wait([&] { return errors->size() == 65537; }));
  EXPECT_EQ(std::count(errors->begin(), errors->end(), mom::ErrorCode::ClosedBeforeReply), 65536);
}

TEST_F(WsClientTest, PongsLowerTheCounterNeverBelowZeroAndPeerPingsAreAnswered) {
  auto client = Open(rec_);
  ws_.AnswerPings(false);
  std::vector<int32_t> lags;
  client->Ping([&](int32_t lag) { lags.push_back(lag); });
  client->Ping(nullptr);
  EXPECT_EQ(client->KeepAliveCounter(), 2);
  ASSERT_TRUE(ws_.WaitPattern(static_cast<uint8_t>(Pattern::Ping), 2));
  ws_.SendRaw(Sliced(MessageBuilder::Pong(77)));  // unknown: still lowers the counter
  ASSERT_TRUE(Wait([&] { return client->KeepAliveCounter() == 1; }));
  ws_.SendRaw(Sliced(MessageBuilder::Pong(1)));
  ws_.SendRaw(Sliced(MessageBuilder::Pong(78)));
  ws_.SendRaw(Sliced(MessageBuilder::Pong(79)));
  ASSERT_TRUE(Wait([&] { return lags.size() == 1; }));
  Pass(5);
  EXPECT_EQ(client->KeepAliveCounter(), 0);
  EXPECT_GE(lags[0], 0);
  EXPECT_LT(lags[0], kNoLag);

  ws_.Ping();
  ASSERT_TRUE(PeerGot(Pattern::Pong, 1));
  EXPECT_EQ(ws_.Received().back().joined, MessageBuilder::Pong(1));
}

// 256 pings left unanswered: the serial wraps and meets 1 still pending, which answers at once.
TEST_F(WsClientTest, APingWhoseSerialIsStillPendingAnswersNoLag) {
  auto client = Open(rec_);
  ws_.AnswerPings(false);
  auto lags = std::make_shared<std::vector<int32_t>>();
  for (int i = 0; i < 256; ++i) client->Ping([lags](int32_t lag) { lags->push_back(lag); });
  EXPECT_TRUE(lags->empty());
  client->Ping([lags](int32_t lag) { lags->push_back(lag); });
  EXPECT_EQ(*lags, std::vector<int32_t>{kNoLag});
  EXPECT_EQ(client->KeepAliveCounter(), 256);
  ASSERT_TRUE(ws_.WaitMessages(256));
  client->Stop();  // the 256 pending get their final answer
  ASSERT_TRUE(Wait([&] { return lags->size() == 257; }));
}

// The lifecycle lines, with the URI as the log may show it: no user-info, no query.
TEST_F(WsClientTest, LifecycleLinesNeverShowTheQueryOrUserInfo) {
  const std::string shown = ws_.Uri();  // ws://127.0.0.1:port/
  const std::string uri = "ws://user:pw@" + shown.substr(5) + "?token=s3cret";
  auto client = Open(rec_, Args(uri));
  client->Stop();
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnClose") == 1; }));
  EXPECT_EQ(Logged("[Log]" + shown + " connected!"), 1);
  EXPECT_EQ(Logged("[Log]KeepAliveInterval:10000!"), 1);
  EXPECT_EQ(Logged("[Log]" + shown + " closed by Stop!"), 1);
  EXPECT_EQ(Logged("s3cret"), 0);
  EXPECT_EQ(Logged("pw@"), 0);

  std::shared_ptr<Recorder> refused;
  Connect(Args("ws://127.0.0.1:1/?token=s3cret"), refused);
  ASSERT_TRUE(Wait([&] { return refused->Count("OnError") == 1; }));
  EXPECT_EQ(refused->events.back(), "OnError|Connection refused");
  EXPECT_EQ(Logged("[Log]ws://127.0.0.1:1/is error,reason is Connection refused"), 1);
  EXPECT_EQ(Logged("s3cret"), 0);
}

// The client serves no requests: the base dispatcher warns and sends nothing; a throwing
// handler gets error 1 sent back for it.
TEST_F(WsClientTest, PeerRequestsAreRefusedOrAnsweredWithOneWhenTheHandlerThrows) {
  auto log = mom::CaptureLog();
  auto socket = engine::WebSocket::Create(ws_.Uri());
  socket->Open();
  auto plain = io::WebSocketClient::Create(socket, Args(ws_.Uri()), std::make_shared<io::WebSocketDispatcher>());
  clients_.push_back(plain);
  ASSERT_TRUE(Wait([&] { return plain->IsOpen(); }));
  ws_.Request(B("serve me"));
  ASSERT_TRUE(Wait([&] { return log->Has("Client shouldn't handle request!"); }));
  plain->Stop();

  auto client = Open(rec_);
  rec_->onRequest = [](std::span<const uint8_t>, io::WebSocketDispatcher::Answer) { throw std::runtime_error("boom"); };
  const size_t responses = ws_.CountPattern(static_cast<uint8_t>(Pattern::Response));
  ws_.Request(B("again"));
  ASSERT_TRUE(PeerGot(Pattern::Response, responses + 1));
  EXPECT_EQ(ws_.Received().back().joined, MessageBuilder::Response(2, mom::ErrorCode::HandlerError, {}));
  EXPECT_TRUE(log->Has("Pattern.Request"));
}

TEST_F(WsClientTest, NothingIsSentBeforeTheOpenOrAfterTheClose) {
  auto client = Connect(Args(ws_.Uri()), rec_);
  auto attempt = [&] {
    std::vector<std::string> got;
    client->Push(B("p"), [&](bool ok) { got.push_back(ok ? "sent" : "refused"); });
    client->Request(B("r"), [&](const Result& r) { got.push_back("request " + std::to_string(r.Err)); });
    client->Ping([&](int32_t lag) { got.push_back("ping " + std::to_string(lag)); });
    return got;
  };
  const std::vector<std::string> refused = {"refused", "request 2", "ping 2147483647"};
  EXPECT_EQ(attempt(), refused);
  ASSERT_TRUE(Wait([&] { return client->IsOpen(); }));
  ASSERT_TRUE(ws_.WaitConnections(1));
  ws_.CloseWith(1000);
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnClose") == 1; }));
  EXPECT_EQ(attempt(), refused);
  EXPECT_EQ(ws_.Received().size(), 0u);
}

struct ReasonCase {
  const char* name;
  std::function<void(io::WebSocketClient&, wspeer::Peer&)> act;
  std::string event;
};

// Closes and their reasons; no reconnect follows a Stop, even with the loop running.
TEST_F(WsClientTest, CloseReasonsAndNoReconnectAfterStop) {
  io::NetLoop::Start();
  const ReasonCase cases[] = {
      {"Stop", [](io::WebSocketClient& c, wspeer::Peer&) { c.Stop(); }, "OnClose|Stop"},
      {"PeerClose", [](io::WebSocketClient&, wspeer::Peer& p) { p.CloseWith(4000, "bye"); }, "OnClose|"},
      // Closing behind sends the peer does not read yet: the write in flight keeps its bytes.
      {"CloseOfTheClient",
       [](io::WebSocketClient& c, wspeer::Peer& p) {
         p.PauseReading(true);
         for (int i = 0; i < 24; ++i) c.Push(Bytes(1000000, 7));
         std::this_thread::sleep_for(std::chrono::milliseconds(100));
         c.Close();
         std::this_thread::sleep_for(std::chrono::milliseconds(50));
         p.PauseReading(false);
       },
       "OnClose|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto args = Args(ws_.Uri());
    args.AutoReconnectEnabled = std::string(c.name) == "Stop";
    args.ReconnectDelay = 40;
    auto client = Open(rec_, args);
    const int connections = ws_.Connections();
    c.act(*client, ws_);
    ASSERT_TRUE(Wait([&] { return rec_->Count("OnClose") + rec_->Count("OnError") == 1; }));
    EXPECT_EQ(rec_->events.back(), c.event);
    EXPECT_FALSE(client->HasSocket() && client->IsOpen());
    Pass(10);  // several reconnect delays
    EXPECT_EQ(ws_.Connections(), connections);
  }
}

// A silent peer: pings once the connection is quiet, closes after the dead line, reconnects;
// the answering peer of the new connection is never closed.
TEST_F(WsClientTest, KeepAliveClosesASilentPeerAndReconnectsNeverAnAnsweringOne) {
  io::NetLoop::Start();
  auto args = Args(ws_.Uri());
  args.KeepAliveInterval = 60;
  args.KeepAliveCountDeadLine = 2;
  args.ReconnectDelay = 60;
  args.AutoReconnectEnabled = true;
  ws_.AnswerPings(false);

  auto client = Open(rec_, args);
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnClose") == 1; }));
  EXPECT_EQ(rec_->events.back(), "OnClose|ClosedByRemotePeer");
  ws_.AnswerPings(true);
  // One ping per quiet interval until the counter passes the dead line of 2.
  ASSERT_TRUE(ws_.WaitDisconnections(1));
  size_t pings = 0;
  for (const auto& m : ws_.Received()) pings += m.connection == 1 && m.joined.size() == 2 && m.joined[0] == static_cast<uint8_t>(Pattern::Ping);
  EXPECT_EQ(pings, 3u);
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnOpen") == 2; }));
  EXPECT_TRUE(ws_.WaitConnections(2));
  EXPECT_EQ(client->CloseReason(), "");

  Pass(20);  // six intervals and more, every ping answered
  EXPECT_EQ(rec_->Count("OnClose"), 1);
  EXPECT_TRUE(Wait([&] { return client->KeepAliveCounter() == 0; }));
  EXPECT_TRUE(client->IsOpen());
}

// A fixed delay and no limit: the client tries again until the peer listens again.
TEST_F(WsClientTest, ReconnectsUntilThePeerListensAgain) {
  io::NetLoop::Start();
  auto args = Args(ws_.Uri());
  args.ReconnectDelay = 40;
  args.AutoReconnectEnabled = true;
  auto client = Open(rec_, args);
  ws_.StopListening();
  ws_.Drop();
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnError") >= 3; }));  // the drop, then refused attempts
  EXPECT_EQ(rec_->events.back(), "OnError|Connection refused");
  ws_.Listen();
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnOpen") == 2; }));
  EXPECT_EQ(ws_.Connections(), 2);
  EXPECT_TRUE(client->IsOpen());
}

// Each client has its own ping table, serials and clock: one reconnecting touches no other.
TEST_F(WsClientTest, ClientsShareNoPingsSerialsOrClock) {
  wspeer::Peer other;
  other.AnswerPings(false);
  auto a = Open(rec_);
  std::shared_ptr<Recorder> recB;
  auto b = Connect(Args(other.Uri()), recB);
  ASSERT_TRUE(Wait([&] { return b->IsOpen(); }));
  std::vector<int32_t> lagsA, lagsB;
  b->Ping([&](int32_t lag) { lagsB.push_back(lag); });
  a->Ping([&](int32_t lag) { lagsA.push_back(lag); });  // serial 1 as well; its peer answers
  ASSERT_TRUE(Wait([&] { return lagsA.size() == 1; }));
  EXPECT_TRUE(lagsB.empty());
  a->Reconnect();
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnOpen") == 2; }));
  EXPECT_TRUE(lagsB.empty());
  EXPECT_GT(b->ElapsedSinceLastResponse(), 0);  // B's clock runs on through A's reconnect
  other.SendRaw(Sliced(MessageBuilder::Pong(1)));
  ASSERT_TRUE(Wait([&] { return lagsB.size() == 1; }));
  EXPECT_NE(lagsB[0], kNoLag);
  EXPECT_EQ(b->KeepAliveCounter(), 0);
  // After the reconnect A's serials start again from 1.
  std::vector<uint16_t> errors;
  a->Request(B("x"), [&](const Result& r) { errors.push_back(r.Err); });
  ASSERT_TRUE(Wait([&] { return errors.size() == 1; }));
  EXPECT_EQ(ws_.Received().back().joined, MessageBuilder::Request(1, B("x")));
  b->Stop();
}

// After Reconnect the replaced socket's late close is not reported; a Close's own is.
TEST_F(WsClientTest, LateEventsOfAReplacedSocketAreIgnored) {
  auto client = Open(rec_);
  client->Reconnect();
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnOpen") == 2; }));
  ASSERT_TRUE(ws_.WaitDisconnections(1));
  Pass(5);
  EXPECT_EQ(rec_->events, (std::vector<std::string>{"OnOpen", "OnOpen"}));
  ws_.Push(B("still here"));
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnPush") == 1; }));
  client->Close();
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnClose") == 1; }));
  EXPECT_EQ(rec_->events.back(), "OnClose|");
}

struct FinalCase {
  const char* name;
  std::function<void(io::WebSocketClient&, wspeer::Peer&)> end;
};

// Every request and ping gets exactly one answer, whatever ends the connection first.
TEST_F(WsClientTest, PendingRequestsAndPingsGetOneFinalAnswer) {
  io::NetLoop::Start();
  const FinalCase cases[] = {
      {"PeerCloses", [](io::WebSocketClient&, wspeer::Peer& p) { p.CloseWith(1001); }},
      {"PeerDrops", [](io::WebSocketClient&, wspeer::Peer& p) { p.Drop(); }},
      {"Stop", [](io::WebSocketClient& c, wspeer::Peer&) { c.Stop(); }},
      {"Reconnect", [](io::WebSocketClient& c, wspeer::Peer&) { c.Reconnect(); }},
      {"KeepAlive", [](io::WebSocketClient&, wspeer::Peer&) {}},
  };
  ws_.AnswerRequests(false);
  ws_.AnswerPings(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto args = Args(ws_.Uri());
    const bool keepAlive = std::string(c.name) == "KeepAlive";
    args.KeepAliveInterval = keepAlive ? 40 : 100000;
    args.KeepAliveCountDeadLine = 0;
    auto client = Open(rec_, args);
    std::vector<std::string> answers;
    client->Request(B("r"), [&](const Result& r) { answers.push_back("request " + std::to_string(r.Err)); });
    client->Ping([&](int32_t lag) { answers.push_back("ping " + std::to_string(lag)); });
    c.end(*client, ws_);
    ASSERT_TRUE(Wait([&] { return answers.size() == 2; }));
    Pass(5);
    EXPECT_EQ(answers, (std::vector<std::string>{"request 3", "ping 2147483647"}));
    client->Stop();
  }
}

TEST_F(WsClientTest, AMessageAboveSixteenMebibytesClosesWithAnError) {
  auto client = Open(rec_);
  ws_.SendRaw(Bytes(engine::WebSocket::kMaxMessageBytes + 1, 1));
  ASSERT_TRUE(Wait([&] { return rec_->Count("OnError") == 1; }, 1000));
  EXPECT_EQ(rec_->events.back(), "OnError|message too big");
  EXPECT_FALSE(client->IsOpen());
  EXPECT_TRUE(ws_.WaitDisconnections(1));
}

struct TlsCase {
  const char* name;
  halltest::TestCa::Kind kind;
  std::string event;  // what the client reports first
};

class WssTest : public WsClientTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(WssTest, WssIsAlwaysVerified) {
  const TlsCase& c = GetParam();
  halltest::TestCa ca;
  engine::TlsTrust::SetCaFile(ca.WriteCert(root_.path() / "ca.pem"));
  const auto id = ca.Issue(c.kind);
  wspeer::Peer secure(wspeer::Peer::Tls{id.certPem, id.keyPem});
  auto client = Connect(Args(secure.Uri()), rec_);
  ASSERT_TRUE(Wait([&] { return !rec_->events.empty(); }, 1000));
  EXPECT_EQ(rec_->events[0].substr(0, c.event.size()), c.event) << rec_->events[0];
  if (c.kind == halltest::TestCa::Kind::Good) {
    std::vector<std::string> replies;
    client->Request(B("over tls"), [&](const Result& r) { replies.emplace_back(r.Data.begin(), r.Data.end()); });
    ASSERT_TRUE(Wait([&] { return replies.size() == 1; }));
    EXPECT_EQ(replies[0], "over tls");
  }
  engine::TlsTrust::SetCaFile("");
}

void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Certificates, WssTest,
    ::testing::Values(TlsCase{"Good", halltest::TestCa::Kind::Good, "OnOpen"},
                      TlsCase{"Untrusted", halltest::TestCa::Kind::Untrusted,
                              "OnError|certificate verify failed (unable to get local issuer certificate)"},
                      TlsCase{"Expired", halltest::TestCa::Kind::Expired,
                              "OnError|certificate verify failed (certificate has expired)"},
                      TlsCase{"WrongHost", halltest::TestCa::Kind::WrongHost,
                              "OnError|certificate verify failed (IP address mismatch)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
