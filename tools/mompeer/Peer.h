#pragma once
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace mompeer {

// A peer of the message protocol on 127.0.0.1, run by a thread of its own: it answers
// requests (echo, or a chosen code and data) and pings, pushes and requests on demand,
// records every message it receives, and injects faults (raw bytes, split sends, FIN, RST,
// a closed listener, delayed replies). Every public method is safe to call from any thread.
class Peer {
 public:
  using Bytes = std::vector<uint8_t>;
  using Ms = std::chrono::milliseconds;

  struct Message {
    int connection;  // 1 for the first accepted connection, 2 for the next ...
    Bytes bytes;     // the whole joined message, pattern byte first
  };

  // Listens on 127.0.0.1:port (0 picks a free port).
  explicit Peer(uint16_t port = 0);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  uint16_t Port() const { return port_; }

  // Behaviour for later messages.
  void AnswerRequests(bool on);
  void AnswerWith(uint16_t error, Bytes data);  // instead of echoing the request's data
  void AnswerPings(bool on);
  void ReplyDelay(Ms delay);
  void Welcome(Bytes push);  // pushed to every new connection

  // Actions on the newest connection.
  void Push(Bytes data);
  void Request(Bytes data);
  void Ping();
  // Writes raw bytes; with `chunk` > 0 in writes of that many bytes, `gap` apart.
  void SendRaw(Bytes bytes, size_t chunk = 0, Ms gap = Ms(2));
  void Fin();    // shuts the sending side: the client reads end of stream
  void Reset();  // closes with linger 0: the client reads a reset
  void StopListening();
  void Listen();

  // What was seen so far.
  int Connections() const;
  int Disconnections() const;
  std::vector<Message> Received() const;
  size_t CountPattern(uint8_t pattern) const;

  // Bounded waits; true when the condition holds before the time-out.
  bool WaitConnections(int count, Ms timeout = Ms(5000));
  bool WaitDisconnections(int count, Ms timeout = Ms(5000));
  bool WaitPattern(uint8_t pattern, size_t count, Ms timeout = Ms(5000));

 private:
  struct Connection;
  void OpenListener();
  void Accept();
  void Receive(const std::shared_ptr<Connection>& c);
  void OnMessage(const std::shared_ptr<Connection>& c, Bytes message);
  void Write(const std::shared_ptr<Connection>& c, Bytes bytes, Ms delay = Ms(0));
  void WriteNext(const std::shared_ptr<Connection>& c);
  void SendMessage(const Bytes& message);
  void OnNewest(std::function<void(const std::shared_ptr<Connection>&)> action);
  void Closed(const std::shared_ptr<Connection>& c);
  template <typename Pred>
  bool WaitUntil(Ms timeout, Pred pred);
  size_t CountPatternLocked(uint8_t pattern) const;  // caller holds mutex_

  asio::io_context io_{1};
  // Keeps the thread running while nothing is pending (no listener, no connection).
  asio::executor_work_guard<asio::io_context::executor_type> work_{asio::make_work_guard(io_)};
  asio::ip::tcp::acceptor acceptor_;  // I/O thread only (after construction)
  uint16_t port_ = 0;
  std::shared_ptr<Connection> newest_;  // I/O thread only
  uint16_t serialSeed_ = 0;             // I/O thread only
  uint8_t pingSeed_ = 0;                // I/O thread only

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool answerRequests_ = true;         // guarded by mutex_
  std::optional<std::pair<uint16_t, Bytes>> answer_;  // guarded by mutex_
  bool answerPings_ = true;            // guarded by mutex_
  Ms replyDelay_{0};                   // guarded by mutex_
  Bytes welcome_;                      // guarded by mutex_
  std::vector<Message> received_;      // guarded by mutex_
  int connections_ = 0;                // guarded by mutex_
  int disconnections_ = 0;             // guarded by mutex_

  std::thread thread_;
};

}  // namespace mompeer
