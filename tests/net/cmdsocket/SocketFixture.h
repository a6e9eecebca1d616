#pragma once
// The command socket against the loopback command peer, without scripts: "Socket" messages go
// to a host handler that records them, and waits drain the message center as a frame would,
// 1 ms of real time apart, bounded by a count.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/SocketClient.h"
#include "script_host/MessageCenter.h"
#include "startup/Util.h"
#include "tests/support/LogCapture.h"
#include "tools/cmdpeer/Peer.h"

class SocketFixture : public ::testing::Test {
 protected:
  using Bytes = cmdpeer::Peer::Bytes;

  struct Event {
    std::shared_ptr<hostcore::SocketClient> client;
    int code = 0;
    bool hasPayload = false;
    std::string payload;
  };

  void SetUp() override {
    hostcore::Util::hasLog = true;
    hostcore::SocketClient::SetConnectTimeout(std::chrono::milliseconds(10000));
    hostcore::MessageCenter::Register("Socket", std::make_shared<hostcore::MessageFunc>(hostcore::CSFunction(
                                                    [this](const std::optional<hostcore::ObjectArray>& args) {
                                                      events_.push_back(Decode(*args));
                                                    })));
  }
  void TearDown() override {
    events_.clear();
    hostcore::MessageCenter::Reset();
  }

  static Event Decode(const hostcore::ObjectArray& args) {
    Event e;
    e.client = std::any_cast<std::shared_ptr<hostcore::SocketClient>>(args.at(0));
    e.code = std::any_cast<int>(args.at(1));
    if (args.at(2).has_value()) {
      e.hasPayload = true;
      e.payload = std::any_cast<script::LuaByteBuffer>(args.at(2)).str();
    }
    return e;
  }

  // Drains (as a frame does) until `done` holds; false after `rounds` drains.
  bool DrainUntil(const std::function<bool()>& done, int rounds = 5000) {
    for (int i = 0; i < rounds; ++i) {
      hostcore::MessageCenter::DealMessage();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool WaitEvents(std::size_t count) {
    return DrainUntil([&] { return events_.size() >= count; });
  }
  // Drains for about `ms` of real time, for checks that nothing more arrives.
  void DrainFor(int ms) { DrainUntil([] { return false; }, ms); }

  std::vector<int> Codes() const {
    std::vector<int> out;
    for (const Event& e : events_) out.push_back(e.code);
    return out;
  }

  // A client connected to the peer: -1 received and the peer's accept seen.
  std::shared_ptr<hostcore::SocketClient> Connected() {
    auto client = hostcore::SocketClient::New();
    const std::size_t before = events_.size();
    const int accepted = peer_.Connections();
    client->Connect("127.0.0.1", peer_.Port());
    EXPECT_TRUE(WaitEvents(before + 1));
    EXPECT_EQ(events_.at(before).code, hostcore::Protocal::Connect);
    EXPECT_TRUE(peer_.WaitConnections(accepted + 1));
    return client;
  }

  // The error path logs after it posts, on the socket's thread: waits for the line, then
  // checks it came once.
  bool LoggedOnce(const std::string& part) {
    DrainUntil([&] { return log_.Count(part) > 0; });
    return log_.Count(part) == 1;
  }

  static Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

  halltest::LogCapture log_;
  cmdpeer::Peer peer_;
  cmdpeer::RefusingPort refusing_;
  std::vector<Event> events_;
};
