#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tools/loopback/TcpPeer.h"

namespace mompeer {

// A peer of the message protocol on 127.0.0.1, run by a thread of its own: it answers
// requests (echo, or a chosen code and data) and pings, pushes and requests on demand,
// records every message it receives, and injects faults (raw bytes, split sends, FIN, RST,
// a closed listener, delayed replies). Every public method is safe to call from any thread.
class Peer : public loopback::TcpPeer {
 public:
  struct Message {
    int connection;  // 1 for the first accepted connection, 2 for the next ...
    Bytes bytes;     // the whole joined message, pattern byte first
  };

  // Listens on 127.0.0.1:port (0 picks a free port).
  explicit Peer(uint16_t port = 0);
  ~Peer() override;

  // Behaviour for later messages.
  void AnswerRequests(bool on);
  void AnswerWith(uint16_t error, Bytes data);  // instead of echoing the request's data
  void AnswerPings(bool on);
  void ReplyDelay(Ms delay);
  void Welcome(Bytes push);  // pushed to every new connection

  // Actions on the newest connection (SendRaw, Fin, Reset and the listener's come with TcpPeer).
  void Push(Bytes data);
  void Request(Bytes data);
  void Ping();

  // What was seen so far.
  std::vector<Message> Received() const;
  size_t CountPattern(uint8_t pattern) const;
  bool WaitPattern(uint8_t pattern, size_t count, Ms timeout = Ms(5000));

 private:
  struct MomConnection;
  std::shared_ptr<Connection> MakeConnection() override;
  void OnAccepted(const std::shared_ptr<Connection>& c) override;
  void Receive(const std::shared_ptr<MomConnection>& c);
  void OnMessage(const std::shared_ptr<MomConnection>& c, Bytes message);
  void SendMessage(const Bytes& message);
  size_t CountPatternLocked(uint8_t pattern) const;  // caller holds mutex_

  uint16_t serialSeed_ = 0;  // I/O thread only
  uint8_t pingSeed_ = 0;     // I/O thread only

  bool answerRequests_ = true;                        // guarded by mutex_
  std::optional<std::pair<uint16_t, Bytes>> answer_;  // guarded by mutex_
  bool answerPings_ = true;                           // guarded by mutex_
  Ms replyDelay_{0};                                  // guarded by mutex_
  Bytes welcome_;                                     // guarded by mutex_
  std::vector<Message> received_;                     // guarded by mutex_
};

}  // namespace mompeer
