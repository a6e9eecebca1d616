#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include "net/mom/ByteReader.h"
#include "net/mom/Client.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/Slicer.h"
#include "tests/net/mom/TestSupport.h"
#include "tools/mompeer/Peer.h"

namespace mom {
namespace {

using Bytes = std::vector<uint8_t>;
using mompeer::Peer;

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }
Bytes Framed(const Bytes& message) { return *Slicer::Encode(message); }

Client::Config Config(std::string host, int32_t port, uint32_t reconnectDelay = 2000) {
  Client::Config config;
  config.Host = std::move(host);
  config.Port = port;
  config.ReconnectDelay = reconnectDelay;
  return config;
}

// A loop, a peer and one client connected to it.
struct Rig {
  explicit Rig(uint32_t reconnectDelay = 50, uint32_t keepAlive = 10000, uint32_t deadLine = 5) {
    Client::Config config;
    config.Host = "127.0.0.1";
    config.Port = peer.Port();
    config.ReconnectDelay = reconnectDelay;
    config.KeepAliveInterval = keepAlive;
    config.KeepAliveCountDeadLine = deadLine;
    config.Dispatcher = dispatcher;
    client = Client::Create(config, *loop);
  }
  ~Rig() {
    client->Stop();
    loop.Call([] {});
  }

  void Open(size_t opens = 1) {
    client->Start();
    ASSERT_TRUE(dispatcher->Wait("open", opens));
    ASSERT_TRUE(peer.WaitConnections(static_cast<int>(opens)));
  }
  std::shared_ptr<Session> Current() {
    return loop.Call([this] { return client->GetSession(); });
  }
  // Sends a push and waits until the peer has it: everything sent before has arrived.
  void Sync() {
    size_t before = peer.CountPattern(0);
    loop.Call([this] { client->GetSession()->Push(B("sync")); });
    ASSERT_TRUE(peer.WaitPattern(0, before + 1));
  }

  std::shared_ptr<CapturedLog> log = CaptureLog();
  TestLoop loop;
  Peer peer;
  std::shared_ptr<RecordingDispatcher> dispatcher = std::make_shared<RecordingDispatcher>();
  std::shared_ptr<Client> client;
};

// Waits on the loop for a result handed to a callback.
template <typename T>
struct Answer {
  std::shared_ptr<std::promise<T>> promise = std::make_shared<std::promise<T>>();
  std::shared_future<T> future = promise->get_future().share();
  std::function<void(T)> Callback() {
    auto p = promise;
    auto once = std::make_shared<std::atomic<int>>(0);
    return [p, once](T v) {
      if (once->fetch_add(1) == 0) p->set_value(std::move(v));
      else ADD_FAILURE() << "callback called twice";
    };
  }
  T Get() {
    if (future.wait_for(5s) != std::future_status::ready) throw std::runtime_error("no answer");
    return future.get();
  }
};

TEST(Client, RequestEchoPushAndPing) {
  Rig rig;
  rig.peer.Welcome(B("welcome"));
  rig.Open();
  Answer<Result> small, large;
  Bytes big(10000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
  rig.loop.Call([&] {
    rig.client->GetSession()->Request(B("hi"), small.Callback());
    rig.client->GetSession()->Request(big, large.Callback());
  });
  EXPECT_EQ(small.Get().Err, 0);
  EXPECT_EQ(small.Get().Data, B("hi"));
  EXPECT_EQ(large.Get().Data, big);  // three frames each way

  rig.peer.Push(B("news"));
  ASSERT_TRUE(rig.dispatcher->Wait("push", 2));
  EXPECT_EQ(rig.dispatcher->Of("push")[0].data, B("welcome"));
  EXPECT_EQ(rig.dispatcher->Of("push")[1].data, B("news"));

  rig.peer.Ping();  // the session answers the peer's ping with a pong of the same serial
  ASSERT_TRUE(rig.peer.WaitPattern(4, 1));
  EXPECT_EQ(rig.peer.Received().back().bytes, (Bytes{0x04, 0x01}));

  Answer<int32_t> lag;
  rig.loop.Call([&] { rig.client->GetSession()->Ping(lag.Callback()); });
  EXPECT_GE(lag.Get(), 0);
  EXPECT_LT(lag.Get(), Session::kNoLag);
  EXPECT_EQ(rig.loop.Call([&] { return rig.client->GetSession()->KeepAliveCounter(); }), 0);
}

// One-frame messages are written straight from the caller's bytes while the socket takes them;
// once it is full, the part of a message it did not take and everything after it go out from
// the queue. Every message still arrives whole and in order, and every request is answered.
TEST(Client, OneFrameMessagesArriveWholeAndInOrderPastAFullSocket) {
  Rig rig;
  rig.Open();
  auto message = [](size_t i) {
    Bytes data(1 + (i * 997) % 4092, static_cast<uint8_t>(i));
    for (size_t k = 0; k < 4 && k < data.size(); ++k) data[k] = static_cast<uint8_t>(i >> (8 * k));
    return data;
  };
  struct Seen {
    std::atomic<size_t> answered{0}, wrong{0}, failed{0};
  };
  auto seen = std::make_shared<Seen>();
  const size_t count = rig.loop.Call([&] {
    auto session = rig.client->GetSession();
    size_t i = 0, queuedAt = 0;
    for (; i < 20000 && (queuedAt == 0 || i < queuedAt + 64); ++i) {
      Bytes data = message(i);
      if (i % 8 == 7) {
        session->Request(data, [seen, data](const Result& r) {
          if (r.Err != 0) ++seen->failed;
          else if (r.Data != data) ++seen->wrong;
          ++seen->answered;
        });
        continue;
      }
      auto called = std::make_shared<bool>(false);
      session->Push(data, [seen, called](bool ok) {
        if (!ok) ++seen->failed;
        *called = true;
      });
      if (queuedAt == 0 && !*called) queuedAt = i;  // queued: reported later, by a job
    }
    return i;
  });
  // A push whose callback had not come when its call returned was queued; without one the
  // socket never filled and the test would show nothing.
  ASSERT_LT(count, 20000u) << "the socket never filled";
  const size_t requests = count / 8;
  ASSERT_TRUE(rig.peer.WaitPattern(1, requests, 30s));
  ASSERT_TRUE(rig.peer.WaitPattern(0, count - requests, 30s));
  ASSERT_TRUE(WaitFor([&] { return seen->answered.load() == requests; }, 30s));
  EXPECT_EQ(seen->wrong.load(), 0u);
  EXPECT_EQ(seen->failed.load(), 0u);
  auto received = rig.peer.Received();
  ASSERT_EQ(received.size(), count);
  for (size_t i = 0; i < count; ++i) {
    ByteReader reader(received[i].bytes);
    const bool request = i % 8 == 7;
    ASSERT_EQ(reader.U8(), request ? 1 : 0) << i;
    if (request) reader.U16();
    auto rest = reader.Rest();
    ASSERT_EQ(Bytes(rest.begin(), rest.end()), message(i)) << i;
  }
}

TEST(Client, SerialsCountFromOneWrapToZeroAndRefuseAPendingSerial) {
  Rig rig;
  rig.peer.AnswerRequests(false);
  rig.Open();
  Answer<Result> refused;
  rig.loop.Call([&] {
    auto session = rig.client->GetSession();
    for (int i = 0; i < 65536; ++i) session->Request(B("x"), nullptr);
    session->Request(B("x"), refused.Callback());  // serial 1 again, still pending
  });
  EXPECT_EQ(refused.Get().Err, ErrorCode::SerialPending);
  ASSERT_TRUE(rig.peer.WaitPattern(1, 65536, 20s));
  auto got = rig.peer.Received();
  auto serial = [&](size_t i) { return got[i].bytes[1] | (got[i].bytes[2] << 8); };
  EXPECT_EQ(serial(0), 1);
  EXPECT_EQ(serial(1), 2);
  EXPECT_EQ(serial(65534), 65535);
  EXPECT_EQ(serial(65535), 0);
}

TEST(Client, EmptyAndOversizedRequestsSendNothing) {
  Rig rig;
  rig.Open();
  Answer<Result> empty, huge;
  rig.loop.Call([&] {
    rig.client->GetSession()->Request({}, empty.Callback());
    rig.client->GetSession()->Request(Bytes(4095 * 255), huge.Callback());  // 256 frames with its header
  });
  EXPECT_EQ(empty.Get().Err, ErrorCode::EmptyRequest);
  EXPECT_EQ(huge.Get().Err, ErrorCode::SendFailed);
  rig.Sync();
  EXPECT_EQ(rig.peer.CountPattern(1), 0u);
  EXPECT_EQ(rig.dispatcher->Count("close"), 0u);
}

TEST(Client, UnknownResponseIsLoggedAndUnknownPongLowersTheCounter) {
  Rig rig;
  rig.peer.AnswerPings(false);
  rig.Open();
  rig.loop.Call([&] {
    rig.client->GetSession()->Ping();
    rig.client->GetSession()->Ping();
  });
  ASSERT_TRUE(rig.peer.WaitPattern(3, 2));
  rig.peer.SendRaw(Framed(MessageBuilder::Response(77, 0, B("late"))));
  rig.peer.SendRaw(Framed(MessageBuilder::Pong(200)));
  EXPECT_TRUE(rig.log->WaitHas("W 77 not exist in request pool"));
  EXPECT_TRUE(WaitFor([&] { return rig.loop.Call([&] { return rig.client->GetSession()->KeepAliveCounter(); }) == 1; }));
}

TEST(Client, PeerRequestsAreAnsweredByTheDispatcher) {
  struct Case {
    bool withDispatcher;
    bool handlerThrows;
    uint16_t expected;
    const char* logged;
  };
  for (const Case& c : {Case{false, false, ErrorCode::NoRequestHandler, "W You should override OnRequest."},
                        Case{true, true, ErrorCode::HandlerError, "X Pattern.Request:handler failed"},
                        Case{true, false, 0, "D Session:0 connected!"}}) {
    Rig rig;
    if (!c.withDispatcher) {
      Client::Config config = Config("127.0.0.1", rig.peer.Port());
      rig.client = Client::Create(config, *rig.loop);
      rig.client->Start();
      ASSERT_TRUE(rig.peer.WaitConnections(1));
    } else {
      if (c.handlerThrows)
        rig.dispatcher->onRequest = [](Session&, std::span<const uint8_t>, IDispatcher::Answer) {
          throw std::runtime_error("handler failed");
        };
      rig.Open();
    }
    rig.peer.Request(B("q"));
    ASSERT_TRUE(rig.peer.WaitPattern(2, 1));
    auto response = rig.peer.Received().back().bytes;
    ASSERT_GE(response.size(), 5u);
    EXPECT_EQ(response[3] | (response[4] << 8), c.expected);
    EXPECT_TRUE(rig.log->WaitHas(c.logged)) << c.logged;
  }
}

TEST(Client, CloseTwiceNotifiesOnceWithTheFirstReason) {
  Rig rig;
  rig.Open();
  rig.loop.Call([&] {
    rig.client->GetSession()->Close(SessionCloseReason::ReadError);
    rig.client->GetSession()->Close(SessionCloseReason::WriteError);
  });
  ASSERT_TRUE(rig.dispatcher->Wait("close", 1));
  rig.loop.Call([&] { rig.client->Stop(); });
  rig.loop.Call([] {});
  auto closes = rig.dispatcher->Of("close");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].reason, SessionCloseReason::ReadError);
  EXPECT_TRUE(rig.log->Has("D Session:0 closed by ReadError!"));
}

TEST(Client, ReconnectOfAnOpenClientReplacesItsSessionWithoutACycle) {
  Rig rig(30);
  rig.Open();
  rig.client->Reconnect();
  ASSERT_TRUE(rig.dispatcher->Wait("open", 2));
  ASSERT_TRUE(rig.peer.WaitDisconnections(1));
  std::this_thread::sleep_for(150ms);  // several reconnect delays: nothing more may happen
  EXPECT_EQ(rig.peer.Connections(), 2);
  auto closes = rig.dispatcher->Of("close");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].reason, SessionCloseReason::Stop);
}

// The old session's close (a read error) lands after Reconnect replaced it: it must neither
// arm a reconnect (a third connection) nor stop the new session's keep-alive.
TEST(Client, StaleCloseOfAReplacedSessionIsIgnored) {
  Rig rig(30, 40, 100);
  rig.Open();
  rig.loop.Call([&] {
    rig.client->GetSession()->Close(SessionCloseReason::ReadError);
    rig.client->Reconnect();
  });
  ASSERT_TRUE(rig.dispatcher->Wait("open", 2));
  size_t pings = rig.peer.CountPattern(3);
  EXPECT_TRUE(rig.peer.WaitPattern(3, pings + 3));  // the new keep-alive runs
  EXPECT_EQ(rig.peer.Connections(), 2);
  EXPECT_EQ(rig.dispatcher->Of("close")[0].reason, SessionCloseReason::ReadError);
}

// Nothing is pending on the peer once its listener is closed; it must still listen again.
TEST(Peer, ListensAgainAfterStoppingWhileIdle) {
  Rig rig(20);
  rig.peer.StopListening();
  std::this_thread::sleep_for(50ms);  // the aborted accept has completed
  rig.peer.Listen();
  rig.Open();
}

TEST(Client, FailedConnectArmsAReconnectThatStopCancels) {
  Rig rig(40);
  uint16_t port = rig.peer.Port();
  rig.peer.StopListening();
  rig.loop.Call([] {});
  Client::Config config = Config("127.0.0.1", port, 40);
  config.Dispatcher = rig.dispatcher;
  rig.client = Client::Create(config, *rig.loop);
  rig.client->Start();
  ASSERT_TRUE(rig.dispatcher->Wait("error", 2));  // the first failure armed a retry
  EXPECT_EQ(rig.dispatcher->Of("error")[0].message, "Connection failed, detail ConnectionRefused");
  rig.loop.Call([&] { rig.client->Stop(); });
  size_t errors = rig.dispatcher->Count("error");
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(rig.dispatcher->Count("error"), errors);
}

TEST(Client, UnresolvableAddressReportsAndRetries) {
  struct Case {
    std::string host;
    int32_t port;
    const char* error;
  };
  // An empty name fails in the resolver itself, with no name server asked.
  for (const Case& c : {Case{"127.0.0.1", 70000, "Parse address 127.0.0.1:70000 failed."},
                        Case{"", 5001, "Parse address :5001 failed."}}) {
    Rig rig(20);
    Client::Config config = Config(c.host, c.port, 20);
    config.Dispatcher = rig.dispatcher;
    rig.client = Client::Create(config, *rig.loop);
    rig.client->Start();
    ASSERT_TRUE(rig.dispatcher->Wait("error", 2)) << c.host;
    EXPECT_EQ(rig.dispatcher->Of("error")[0].message, c.error);
    EXPECT_TRUE(rig.log->Has("X ParseAddress:"));
    EXPECT_TRUE(rig.log->Has(std::string("E ") + c.error));
  }
}

TEST(Client, PortZeroRaises) {
  TestLoop loop;
  auto client = Client::Create(Config("127.0.0.1", 0), *loop);
  try {
    client->Start();
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Address must be setted before start!");
  }
}

TEST(Client, KeepAliveClosesASilentPeerAtTheDeadLine) {
  Rig rig(10000, 50, 2);
  rig.peer.AnswerPings(false);
  auto opened = std::chrono::steady_clock::now();
  rig.Open();
  ASSERT_TRUE(rig.dispatcher->Wait("close", 1));
  auto elapsed = std::chrono::steady_clock::now() - opened;
  EXPECT_EQ(rig.dispatcher->Of("close")[0].reason, SessionCloseReason::ClosedByRemotePeer);
  EXPECT_EQ(rig.peer.CountPattern(3), 3u);  // the dead line (2) was passed by the third ping
  EXPECT_GE(elapsed, 4 * 50ms);             // the fourth check closes
}

TEST(Client, KeepAliveNeverClosesAnAnsweringPeer) {
  Rig rig(10000, 50, 2);
  rig.Open();
  ASSERT_TRUE(rig.peer.WaitPattern(3, 5));
  EXPECT_EQ(rig.dispatcher->Count("close"), 0u);
}

TEST(Client, PeerFaultsCloseWithTheirReasonOrAreSkipped) {
  Bytes flood;
  for (int i = 0; i < 300; ++i) flood.insert(flood.end(), {0x02, 0x00, 0x02, 0x00});
  struct Case {
    const char* name;
    Bytes stream;
    std::optional<SessionCloseReason> reason;  // none: the session carries on
    const char* logged;
  };
  std::vector<Case> cases = {
      {"oversize", {0x01, 0x10, 0x01}, SessionCloseReason::PackError, "W Processing buffer size : 4097 bytes,  bigger than 4096 bytes!"},
      {"flag 0", {0x02, 0x00, 0x00, 0x00}, SessionCloseReason::PackError, ""},
      {"length 0", {0x00, 0x00}, SessionCloseReason::ReadError, "X Dispatch:"},
      {"slice flood", flood, SessionCloseReason::PackError, ""},
      {"truncated request", Framed({0x01, 0x01}), std::nullopt, "X Dispatch:"},
      {"flags 5 then 1", {0x02, 0x00, 0x05, 0x00, 0x02, 0x00, 0x01, 'z'}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    Rig rig(10000);
    rig.Open();
    rig.peer.SendRaw(c.stream);
    if (c.reason) {
      ASSERT_TRUE(rig.dispatcher->Wait("close", 1)) << c.name;
      EXPECT_EQ(rig.dispatcher->Of("close")[0].reason, *c.reason) << c.name;
    } else {
      rig.peer.Push(B("after"));
      ASSERT_TRUE(rig.dispatcher->Wait("push", 1)) << c.name;
      EXPECT_EQ(rig.dispatcher->Count("close"), 0u) << c.name;
    }
    if (*c.logged) {
      EXPECT_TRUE(rig.log->WaitHas(c.logged)) << c.name;
    }
  }
}

// Whole messages of one read are dispatched where they lie; a bad frame anywhere in the read
// still closes before any of them is.
TEST(Client, WholeMessagesOfOneReadArriveInOrderUnlessTheReadHoldsABadFrame) {
  Bytes whole;
  for (const char* text : {"a", "bb", "ccc"}) {
    Bytes framed = Framed(MessageBuilder::Push(B(text)));
    whole.insert(whole.end(), framed.begin(), framed.end());
  }
  {
    Rig rig;
    rig.Open();
    rig.peer.SendRaw(whole);
    ASSERT_TRUE(rig.dispatcher->Wait("push", 3));
    auto pushes = rig.dispatcher->Of("push");
    EXPECT_EQ(pushes[0].data, B("a"));
    EXPECT_EQ(pushes[1].data, B("bb"));
    EXPECT_EQ(pushes[2].data, B("ccc"));
  }
  Rig rig;
  rig.Open();
  Bytes bad = whole;
  bad.insert(bad.end(), {0x01, 0x10, 0x01});  // a frame above 4096 bytes
  rig.peer.SendRaw(bad);
  ASSERT_TRUE(rig.dispatcher->Wait("close", 1));
  EXPECT_EQ(rig.dispatcher->Of("close")[0].reason, SessionCloseReason::PackError);
  EXPECT_EQ(rig.dispatcher->Count("push"), 0u);
}

TEST(Client, FramesSplitByteByByteArriveWhole) {
  Rig rig;
  rig.Open();
  Bytes stream = Framed(MessageBuilder::Push(B("hello")));
  rig.peer.SendRaw(stream, 1, 1ms);
  ASSERT_TRUE(rig.dispatcher->Wait("push", 1));
  EXPECT_EQ(rig.dispatcher->Of("push")[0].data, B("hello"));
}

TEST(Client, PeerStreamEndsCloseAndReconnect) {
  struct Case {
    bool reset;
    SessionCloseReason reason;
  };
  for (const Case& c : {Case{false, SessionCloseReason::ClosedByRemotePeer}, Case{true, SessionCloseReason::ReadError}}) {
    Rig rig(30);
    rig.Open();
    if (c.reset) {
      rig.peer.Reset();
    } else {
      rig.peer.Fin();
    }
    ASSERT_TRUE(rig.dispatcher->Wait("close", 1));
    EXPECT_EQ(rig.dispatcher->Of("close")[0].reason, c.reason);
    ASSERT_TRUE(rig.dispatcher->Wait("open", 2));  // reconnected after the delay
    EXPECT_TRUE(rig.peer.WaitConnections(2));
  }
}

TEST(Client, PendingCallsGetTheirFinalAnswers) {
  for (bool byStop : {false, true}) {
    Rig rig(10000);
    rig.peer.AnswerRequests(false);
    rig.peer.AnswerPings(false);
    rig.Open();
    Answer<Result> request;
    Answer<int32_t> ping;
    rig.loop.Call([&] {
      rig.client->GetSession()->Request(B("q"), request.Callback());
      rig.client->GetSession()->Ping(ping.Callback());
    });
    ASSERT_TRUE(rig.peer.WaitPattern(3, 1));
    if (byStop) {
      rig.client->Stop();
    } else {
      rig.peer.Reset();
    }
    EXPECT_EQ(request.Get().Err, ErrorCode::ClosedBeforeReply);
    EXPECT_EQ(ping.Get(), Session::kNoLag);
  }
}

TEST(Client, DelayedReplyStillReachesItsCaller) {
  Rig rig;
  rig.peer.ReplyDelay(60ms);
  rig.peer.AnswerWith(42, B("err"));
  rig.Open();
  Answer<Result> reply;
  rig.loop.Call([&] { rig.client->GetSession()->Request(B("q"), reply.Callback()); });
  EXPECT_EQ(reply.Get().Err, 42);
  EXPECT_EQ(reply.Get().Data, B("err"));
}

// Starts and stops from another thread, in random rhythm: once the last Stop has run, no
// event reaches the dispatcher and every connection the peer accepted is closed.
TEST(Client, StartStopRaceLeavesNothingAfterStop) {
  Rig rig(5);
  std::mt19937 rng(99);
  for (int i = 0; i < 60; ++i) {
    rig.client->Start();
    if (rng() % 2) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
    rig.client->Stop();
  }
  rig.loop.Call([] {});
  size_t events = rig.dispatcher->Events().size();
  std::this_thread::sleep_for(50ms);
  // After the last Stop only the close it caused may still arrive; every open got its close.
  auto all = rig.dispatcher->Events();
  for (size_t i = events; i < all.size(); ++i) {
    EXPECT_EQ(all[i].kind, "close");
    EXPECT_EQ(all[i].reason, SessionCloseReason::Stop);
  }
  EXPECT_EQ(rig.dispatcher->Count("open"), rig.dispatcher->Count("close"));
  // A handshake the kernel finished before the attempt was abandoned may still be accepted
  // late; the client's end of it is closed all the same.
  EXPECT_TRUE(rig.peer.WaitDisconnections(rig.peer.Connections()));
  EXPECT_TRUE(rig.loop.Call([&] { return rig.client->GetSession() == nullptr; }));
}

}  // namespace
}  // namespace mom
