// SocketClient over the loopback command peer: outgoing frames byte for byte, the incoming
// road into "Socket" messages, the events and the connection status.

#include <cstring>

#include "net/CommandFrames.h"
#include "tests/net/cmdsocket/SocketFixture.h"

namespace {

using hostcore::Protocal;
using hostcore::SocketClient;
using Ms = std::chrono::milliseconds;
using Bytes = cmdpeer::Peer::Bytes;

// Drives SocketClient from C++ against a loopback peer and checks both directions of traffic and
// the life of a connection. Sent frames are compared with the raw bytes the peer collected, and
// incoming bytes with the events the fixture records while it drains the message center.
// Connection changes share that event list with commands: -1 is connected, -2 an error, -3 a close
// by the peer. Connected() adds its own -1, so expected lists and event indexes count it. Checks
// that nothing happens drain for a while first, because events and log lines come from another
// thread.
class SocketClientTest : public SocketFixture {};

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST_F(SocketClientTest, OutgoingFramesAreByteExact) {
  auto client = Connected();
  client->Send(7, script::LuaByteBuffer(B("abc")), 1, 2);
  client->Send(7, script::LuaByteBuffer(), 39, 2);
  // 0x12345 is cut to 0x2345, which appears low byte first as 4523 in the frame.
  client->Send(9, script::LuaByteBuffer(B("z")), 3, 0x12345);  // the short header keeps the low 16 bits
  // Type 39 has a four-byte server field, so a negative server survives the trip.
  client->SendVoice(8, {0, 1, 0}, 39, -2);
  ASSERT_TRUE(peer_.WaitFrames(4));
  const auto frames = peer_.Frames();
  // The literals are split at the field borders: length, type, server, two zero fields, command,
  // body. The length 0e is 14 and leaves out its own four bytes, hence 18 bytes in all.
  EXPECT_EQ(Hex(frames[0].raw), "0e000000" "01" "0200" "0000" "00000000" "0700" "616263");
  EXPECT_EQ(frames[0].raw.size(), 18u);
  // An empty buffer still sends a whole frame: 15 header bytes, with 0f04 (1039) in the command
  // field and the real command 7 behind it as four bytes.
  EXPECT_EQ(Hex(frames[1].raw), "0f000000" "04" "02000000" "00000000" "0f04" "07000000");
  EXPECT_EQ(frames[1].raw.size(), 19u);
  EXPECT_EQ(Hex(frames[2].raw), "0c000000" "03" "4523" "0000" "00000000" "0900" "7a");
  EXPECT_EQ(frames[3].serverId, -2);
  EXPECT_EQ(frames[3].command, 8);
  EXPECT_EQ(Hex(frames[3].body), "000100");
  EXPECT_EQ(Codes(), std::vector<int>{Protocal::Connect});  // sending posts nothing
}

TEST_F(SocketClientTest, ManyQueuedFramesArriveWholeAndInOrder) {
  auto client = Connected();
  constexpr int kFrames = 200;
  // Body sizes run from 0 to 199 * 97 = 19303 bytes, about 1.9 MB together, sent without waiting
  // in between. Each body repeats one letter, so bytes mixed in from a neighbouring frame would
  // show.
  for (int i = 0; i < kFrames; ++i)
    client->SendVoice(static_cast<std::uint16_t>(i), std::vector<std::uint8_t>(static_cast<std::size_t>(i * 97), 'a' + i % 26), 1, i);
  ASSERT_TRUE(peer_.WaitFrames(kFrames));
  const auto frames = peer_.Frames();
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(frames[i].command, i);
    EXPECT_EQ(frames[i].body, std::vector<std::uint8_t>(static_cast<std::size_t>(i * 97), 'a' + i % 26));
  }
}

TEST_F(SocketClientTest, SendWithoutAConnectionSendsAndPostsNothing) {
  auto idle = SocketClient::New();
  idle->Send(1, script::LuaByteBuffer(B("x")), 1, 0);
  auto failed = SocketClient::New();
  failed->Connect("127.0.0.1", refusing_.Port());
  // The failure must have been handled before the next Send, or that call would test an attempt
  // still under way.
  ASSERT_TRUE(WaitEvents(1));
  failed->Send(1, script::LuaByteBuffer(B("x")), 1, 0);
  // A frame sent afterwards on a real connection is the first the peer sees.
  auto client = Connected();
  client->Send(2, script::LuaByteBuffer(B("y")), 1, 0);
  ASSERT_TRUE(peer_.WaitFrames(1));
  // Gives a wrongly kept frame time to reach the peer before the count is taken.
  DrainFor(20);
  EXPECT_EQ(peer_.FrameCount(), 1u);
  EXPECT_EQ(peer_.Frames()[0].command, 2);
  EXPECT_EQ(Codes(), (std::vector<int>{Protocal::Exception, Protocal::Connect}));
}

// Incoming bytes, then a marker frame (command 999) that ends the case when no error did.
struct Incoming {
  // Shown by SCOPED_TRACE when a check in the loop fails.
  const char* name;
  Bytes bytes;
  std::vector<std::pair<int, std::string>> posted;  // before the marker or the error
  bool fails = false;                               // ends in -2
  // Passed to SendRaw as the size of the pieces; cases that need no splitting leave it at 0.
  std::size_t chunk = 0;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Low byte first, as the frames carry it: 16 MiB + 1 is 0x01000001 and becomes 01 00 00 01.
Bytes Length(std::uint32_t n) { return {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), std::uint8_t(n >> 24)}; }

// A server frame whose body (header included) has exactly `size` bytes and the given u16 field.
Bytes BodyOf(std::size_t size, std::uint16_t field) {
  Bytes body(size, 0x11);
  // The field takes the offsets 9 and 10, the last two bytes of the 11-byte header. A 10-byte body
  // ends before its second byte, so it stays filler and `field` is ignored.
  if (size > 10) {
    body[9] = std::uint8_t(field);
    body[10] = std::uint8_t(field >> 8);
  }
  return Concat({Length(static_cast<std::uint32_t>(size)), body});
}

TEST_F(SocketClientTest, IncomingFramesBecomeSocketMessages) {
  using P = cmdpeer::Peer;
  const std::string big(9000, 'q');
  // Smallest frames back to back: a full read holds as many commands as it can.
  Bytes smallest;
  // Filled beside the stream, one entry per frame, so the expected order is the order sent. The
  // 1500 frames of 15 bytes make 22500 bytes, and their commands also stay clear of the marker
  // 999.
  std::vector<std::pair<int, std::string>> smallestPosted;
  for (int i = 2000; i < 3500; ++i) {  // clear of the game-data and voice commands
    const Bytes frame = P::ServerFrame(static_cast<std::uint16_t>(i), {});
    smallest.insert(smallest.end(), frame.begin(), frame.end());
    smallestPosted.emplace_back(i, "");
  }
  // Too little data has two outcomes. A body under 11 bytes has no complete command and is
  // dropped, with the connection kept. Field 1039 promises a four-byte command after the header,
  // so bodies of 11 and 14 bytes end in an error while 15 would do. With pieces of 25 bytes, the
  // 18-byte first frame leaves 7 bytes of the second waiting, so kept and fresh bytes must be
  // joined. In the last case the good frame ahead of the bad length is still posted.
  const Incoming cases[] = {
      {"an 11-byte body: its command with an empty payload", P::ServerFrame(5, {}), {{5, ""}}},
      {"a 10-byte body is dropped", BodyOf(10, 5), {}},
      {"game data carries the command", P::GameDataFrame(42, B("pay")), {{42, "pay"}}},
      {"voice frames are dropped", P::ServerFrame(10147, B("v")), {}},
      {"voice inside game data is dropped", P::GameDataFrame(10147, B("v")), {}},
      {"an empty body is skipped", Length(0), {}},
      {"two frames in one write, in order",
       Concat({P::ServerFrame(1, B("a")), P::ServerFrame(2, B(std::string_view("b\0c", 3)))}), {{1, "a"}, {2, std::string("b\0c", 3)}}},
      {"a frame split byte by byte", P::ServerFrame(6, B("split")), {{6, "split"}}, false, 1},
      {"a frame longer than one read", P::ServerFrame(7, B(big)), {{7, big}}, false, 1000},
      {"frames completed from one read with whole ones behind them",
       Concat({P::ServerFrame(1, B("aaa")), P::ServerFrame(2, B("bbbb")), P::ServerFrame(3, B("c")), P::ServerFrame(4, B("dd"))}),
       {{1, "aaa"}, {2, "bbbb"}, {3, "c"}, {4, "dd"}}, false, 25},
      {"the smallest frames, as many as a read holds", smallest, smallestPosted},
      {"game data of 11 bytes", BodyOf(11, 1039), {}, true},
      {"game data of 14 bytes", BodyOf(14, 1039), {}, true},
      {"a length of 2^31", Length(0x80000000u), {}, true},
      {"a length of 2^32 - 1", Length(0xFFFFFFFFu), {}, true},
      {"a length above 16 MiB", Concat({P::ServerFrame(3, {}), Length((16u << 20) + 1)}), {{3, ""}}, true},
  };
  for (const Incoming& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    auto client = Connected();
    // Drops the -1 that Connected() waited for, so the list holds only what this case causes.
    events_.clear();
    // The marker follows the case's bytes in the same stream. It can be read as command 999 only
    // if the reader is still at a frame border after them, which also proves that dropped frames
    // were skipped at their exact length.
    peer_.SendRaw(Concat({c.bytes, P::ServerFrame(999, {})}), c.chunk);
    ASSERT_TRUE(DrainUntil([&] {
      return !events_.empty() && (events_.back().code == 999 || events_.back().code == Protocal::Exception);
    }));
    std::vector<std::pair<int, std::string>> posted;
    for (const Event& e : events_)
      if (e.code != 999 && e.code != Protocal::Exception) posted.emplace_back(e.code, e.payload);
    EXPECT_EQ(posted, c.posted);
    // For a failing case the error must be the last event: the marker behind the bad bytes may not
    // be posted after it.
    EXPECT_EQ(events_.back().code, c.fails ? Protocal::Exception : 999);
    for (const Event& e : events_) {
      EXPECT_EQ(e.client, client);
      // A command with an empty body still carries a payload object, while the negative connection
      // codes carry none.
      EXPECT_EQ(e.hasPayload, e.code >= 0);
    }
    client->Close();
  }
}

TEST_F(SocketClientTest, PeerCloseAndErrorsEndTheConnection) {
  auto client = Connected();
  EXPECT_EQ(client->ConnectionStatus, 1);
  // An orderly end gives a read of zero bytes, which is reported as Disconnect, not as an error.
  peer_.Fin();
  ASSERT_TRUE(WaitEvents(2));
  EXPECT_EQ(events_[1].code, Protocal::Disconnect);
  EXPECT_FALSE(events_[1].hasPayload);
  EXPECT_TRUE(LoggedOnce("SocketErrorCode: bytesRead < 1"));
  EXPECT_EQ(client->ConnectionStatus, 1);  // kept after the connection ended

  // Takes no address: the client reuses the one from its last Connect.
  client->ReConnect();
  ASSERT_TRUE(WaitEvents(3));
  // The peer must have accepted the second connection before Reset, or there would be nothing to
  // reset.
  ASSERT_TRUE(peer_.WaitConnections(2));
  peer_.Reset();
  ASSERT_TRUE(WaitEvents(4));
  EXPECT_EQ(events_[3].code, Protocal::Exception);
  // 104 is ECONNRESET on Linux, so this text ties the test to that platform.
  EXPECT_TRUE(LoggedOnce("SocketErrorCode: Connection reset by peer SocketErrorCode: 104"));
  DrainFor(20);
  // One broken connection gives one event, even though the read and the socket both end with it.
  EXPECT_EQ(events_.size(), 4u);
}

TEST_F(SocketClientTest, FailedAttemptsPostOneErrorWithTheirLine) {
  auto client = SocketClient::New();
  EXPECT_EQ(client->ConnectionStatus, -1);
  client->Connect("127.0.0.1", refusing_.Port());
  EXPECT_EQ(client->ConnectionStatus, -1);
  ASSERT_TRUE(WaitEvents(1));
  EXPECT_EQ(events_[0].code, Protocal::Exception);
  EXPECT_TRUE(LoggedOnce("SocketErrorCode: Connection refused SocketErrorCode: 111"));
  // A refused attempt leaves 0, which differs from the -1 of a client that has not finished an
  // attempt.
  EXPECT_EQ(client->ConnectionStatus, 0);

  client->Connect("", 80);
  ASSERT_TRUE(WaitEvents(2));
  EXPECT_EQ(events_[1].code, Protocal::Exception);
  // Read without waiting, unlike the refused case, so this line has to be in the log by the time
  // its event is handled.
  EXPECT_EQ(log_.Count("SocketErrorCode: Parse ip from  failed"), 1);

  // Ports end at 65535. The bad value is reported through the same -2 event as a network failure,
  // not thrown at the caller.
  client->Connect("127.0.0.1", 70000);
  ASSERT_TRUE(WaitEvents(3));
  EXPECT_EQ(log_.Count("Socket ReConnect"), 1);
  EXPECT_EQ(log_.Count("SocketErrorCode: Port 70000 out of range"), 1);
  DrainFor(20);
  EXPECT_EQ(Codes(), (std::vector<int>{-2, -2, -2}));
}

TEST_F(SocketClientTest, AHangingConnectTimesOutOnce) {
  cmdpeer::HangingListener hanging;
  // The test needs an attempt that gets neither an answer nor a refusal, and not every kernel
  // gives one for a full backlog.
  if (!hanging.Hangs()) GTEST_SKIP() << "this kernel answers connects to a full backlog";
  // The timeout is static, so it outlives this client; the fixture's SetUp puts it back to 10 s
  // for the next test.
  SocketClient::SetConnectTimeout(Ms(150));
  auto client = SocketClient::New();
  client->Connect("127.0.0.1", hanging.Port());
  ASSERT_TRUE(WaitEvents(1));
  EXPECT_EQ(events_[0].code, Protocal::Exception);
  EXPECT_TRUE(LoggedOnce("SocketErrorCode: Socket Connect Timeout."));
  // A timeout leaves the status at -1, while a refusal sets it to 0.
  EXPECT_EQ(client->ConnectionStatus, -1);
  // Twice the timeout, so a watch that fired again would be seen.
  DrainFor(300);
  EXPECT_EQ(events_.size(), 1u);
}

// Each attempt has its own watch: another client's connect ends none of them.
TEST_F(SocketClientTest, AnotherClientsConnectLeavesAWatchAlone) {
  cmdpeer::HangingListener hanging;
  if (!hanging.Hangs()) GTEST_SKIP() << "this kernel answers connects to a full backlog";
  SocketClient::SetConnectTimeout(Ms(1500));
  auto waiting = SocketClient::New();
  waiting->Connect("127.0.0.1", hanging.Port());
  // Raised after the first attempt began, which must keep its 1500 ms. Were the value read later,
  // that attempt would last 10 s, longer than WaitEvents is meant to wait.
  SocketClient::SetConnectTimeout(Ms(10000));
  auto other = Connected();
  DrainFor(50);
  // Only the other client's connect has arrived, so the waiting attempt is neither ended nor
  // reported early.
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].client, other);
  ASSERT_TRUE(WaitEvents(2));
  EXPECT_EQ(events_[1].client, waiting);
  EXPECT_EQ(events_[1].code, Protocal::Exception);
  EXPECT_TRUE(LoggedOnce("SocketErrorCode: Socket Connect Timeout."));
}

TEST_F(SocketClientTest, CloseDuringAConnectPostsNothingAfterwards) {
  cmdpeer::HangingListener hanging;
  if (!hanging.Hangs()) GTEST_SKIP() << "this kernel answers connects to a full backlog";
  SocketClient::SetConnectTimeout(Ms(100));
  auto client = SocketClient::New();
  client->Connect("127.0.0.1", hanging.Port());
  // Close has to end the timeout watch along with the attempt, or a -2 would follow after 100 ms.
  client->Close();
  // A connect that completes right away, closed before its completion is handled.
  auto quick = SocketClient::New();
  quick->Connect("127.0.0.1", peer_.Port());
  quick->Close();
  // Three times the timeout, long enough for either closed attempt to report if it still could.
  DrainFor(300);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(log_.Count("SocketErrorCode"), 0);
}

TEST_F(SocketClientTest, ConnectOnAnOpenConnectionReplacesItSilently) {
  auto client = Connected();
  client->Connect("127.0.0.1", peer_.Port());
  ASSERT_TRUE(WaitEvents(2));
  ASSERT_TRUE(peer_.WaitConnections(2));
  // The old connection really is closed at the peer, though the client posts neither -3 nor -2 for
  // it.
  ASSERT_TRUE(peer_.WaitDisconnections(1));
  peer_.Send(5, B("new"));
  ASSERT_TRUE(WaitEvents(3));
  DrainFor(20);
  EXPECT_EQ(Codes(), (std::vector<int>{-1, -1, 5}));
  EXPECT_EQ(log_.Count("SocketErrorCode"), 0);
}

TEST_F(SocketClientTest, AnOpenConnectionKeepsItsClientAlive) {
  // Weak, so that watching the client does not itself keep it alive.
  std::weak_ptr<SocketClient> watched;
  {
    auto client = Connected();
    watched = client;
    // The static slot is one of the owners, since New stores each client there. The local pointer
    // goes with the block.
    SocketClient::SetSocketClient(nullptr);
  }
  // Recorded events hold shared pointers to the client as well, so they must go before the check
  // below means anything.
  events_.clear();
  DrainFor(10);
  EXPECT_FALSE(watched.expired());  // its pending read holds it
  peer_.Send(3, B("still here"));
  ASSERT_TRUE(WaitEvents(1));
  EXPECT_EQ(events_[0].payload, "still here");
  peer_.Fin();
  ASSERT_TRUE(WaitEvents(2));
  // The payload and disconnect events own the client again. The last reference may be released on
  // the I/O thread a little later, so the check repeats instead of looking once.
  events_.clear();
  // Nothing holds it once the connection is over and its messages are handled.
  EXPECT_TRUE(DrainUntil([&] { return watched.expired(); }));
}

TEST_F(SocketClientTest, StatusFollowsEachAttempt) {
  auto client = SocketClient::New();
  EXPECT_EQ(SocketClient::GetSocketClient(), client);
  EXPECT_EQ(client->ConnectionStatus, -1);
  client->Connect("127.0.0.1", peer_.Port());
  ASSERT_TRUE(WaitEvents(1));
  EXPECT_EQ(client->ConnectionStatus, 1);
  client->Close();
  // The status tells how the last attempt ended, not whether a connection is open now.
  EXPECT_EQ(client->ConnectionStatus, 1);
  client->ReConnect();
  ASSERT_TRUE(WaitEvents(2));
  EXPECT_EQ(client->ConnectionStatus, 1);
  // A connect to a live peer may complete on the I/O thread before the next line runs, so the
  // status of an attempt under way is read on one that never completes.
  cmdpeer::HangingListener hanging;
  // Returns instead of skipping, because the checks above have already run and should count as a
  // pass.
  if (!hanging.Hangs()) return;
  client->Connect("127.0.0.1", hanging.Port());
  // A new attempt takes the status from 1 back to -1 at once, before any result is known.
  EXPECT_EQ(client->ConnectionStatus, -1);
  client->Close();
}

}  // namespace
