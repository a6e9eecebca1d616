#pragma once
// The network fixture (engine, Main, the real Lua state, optional UiLoop) with a WebSocket
// peer, and a C++ client whose dispatcher records its events. Waits step frames of 20 ms of
// game time, 20 ms of real time apart, bounded by a frame count.

#include <string>
#include <vector>

#include "engine/WebSocket.h"
#include "net/mom/Pattern.h"
#include "net/WebSocketClient.h"
#include "net/WebSocketDispatcher.h"
#include "tests/net/NetFixture.h"
#include "tests/net/mom/TestSupport.h"
#include "tools/wspeer/Peer.h"

using Bytes = std::vector<uint8_t>;

inline Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Records the client's events in order ("OnOpen", "OnPush|<bytes>", "OnClose|<reason>", ...).
class Recorder : public io::WebSocketDispatcher {
 public:
  std::vector<std::string> events;
  std::function<void(std::span<const uint8_t>, Answer)> onRequest;

  void OnPush(std::span<const uint8_t> data) override {
    events.push_back("OnPush|" + std::string(data.begin(), data.end()));
  }
  void OnOpen() override { events.push_back("OnOpen"); }
  void OnClose(const std::string& reason) override { events.push_back("OnClose|" + reason); }
  void OnError(const std::string& message) override { events.push_back("OnError|" + message); }
  void OnRequest(std::span<const uint8_t> data, Answer answer) override {
    events.push_back("OnRequest|" + std::string(data.begin(), data.end()));
    if (onRequest) onRequest(data, std::move(answer));
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
  }
};

class WsFixture : public NetFixture {
 protected:
  static constexpr int kFrameMs = 20;

  void TearDown() override {
    // Sockets still open would keep their clients past the test.
    for (auto& c : clients_) c->Stop();
    StepUntil([] { return engine::WebSocket::Live() == 0; }, 300);
    clients_.clear();
    NetFixture::TearDown();
  }

  bool Wait(const std::function<bool()>& done, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(kFrameMs));
    }
    return done();
  }
  // Steps `frames` frames regardless.
  void Pass(int frames) {
    Wait([] { return false; }, frames);
  }

  io::LauncherArgs Args(const std::string& uri) {
    io::LauncherArgs a;
    a.ConnectionStr = uri;
    a.AutoReconnectEnabled = false;
    return a;
  }
  std::shared_ptr<io::WebSocketClient> Connect(io::LauncherArgs args, std::shared_ptr<Recorder>& recorder) {
    recorder = std::make_shared<Recorder>();
    auto socket = engine::WebSocket::Create(args.ConnectionStr);
    socket->Open();
    auto client = io::WebSocketClient::Create(socket, std::move(args), recorder);
    clients_.push_back(client);
    return client;
  }
  // A client of `ws_` that is open, both ends having seen the connection.
  std::shared_ptr<io::WebSocketClient> Open(std::shared_ptr<Recorder>& recorder, io::LauncherArgs args) {
    const int accepted = ws_.Connections();
    auto client = Connect(std::move(args), recorder);
    EXPECT_TRUE(Wait([&] { return !recorder->events.empty(); }));
    EXPECT_EQ(recorder->events.at(0), "OnOpen");
    EXPECT_TRUE(ws_.WaitConnections(accepted + 1));
    return client;
  }
  std::shared_ptr<io::WebSocketClient> Open(std::shared_ptr<Recorder>& recorder) {
    return Open(recorder, Args(ws_.Uri()));
  }

  // The peer saw `count` well-formed messages of `pattern`; frames go on meanwhile, since the
  // client reacts to the peer only on the main thread.
  bool PeerGot(mom::Pattern pattern, size_t count) {
    return Wait([&] { return ws_.CountPattern(static_cast<uint8_t>(pattern)) >= count; });
  }

  static Bytes Sliced(const Bytes& message) { return *mom::Slicer::Encode(message); }

  wspeer::Peer ws_;
  std::vector<std::shared_ptr<io::WebSocketClient>> clients_;
};
