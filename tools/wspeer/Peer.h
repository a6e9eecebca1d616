#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wspeer {

// A WebSocket peer of the message protocol on 127.0.0.1 (ws, or wss with a given certificate),
// run by a thread of its own. It records every message it receives, joins each binary
// message's slices, answers requests (echo, or a chosen code and data) and pings, pushes,
// welcomes, pings and requests on demand, and injects faults (raw messages of any kind, a
// close with a code, a dropped TCP connection, a closed listener). Every public method is
// safe to call from any thread.
class Peer {
 public:
  using Bytes = std::vector<uint8_t>;
  using Ms = std::chrono::milliseconds;

  struct Tls {
    std::string certPem;  // the server certificate (and any chain behind it)
    std::string keyPem;
  };

  struct Message {
    int connection;  // 1 for the first accepted connection, 2 for the next ...
    bool text;
    Bytes raw;       // the WebSocket message as it came
    Bytes joined;    // its slices joined: the protocol message, pattern byte first
    bool wellFormed; // the slices filled the message exactly, the last with flag 1
  };

  // Listens on 127.0.0.1:port (0 picks a free port); with `tls`, speaks wss.
  explicit Peer(std::optional<Tls> tls = std::nullopt, uint16_t port = 0);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  uint16_t Port() const { return port_; }
  std::string Uri() const;  // ws://127.0.0.1:port/ or wss://...

  // Behaviour for later messages.
  void AnswerRequests(bool on);
  void AnswerWith(uint16_t error, Bytes data);  // instead of echoing the request's data
  void AnswerPings(bool on);
  void Welcome(Bytes push);  // pushed to every new connection
  // Off: later messages are counted and answered, their bytes not kept (for long runs).
  void KeepBytes(bool on);

  // Actions on the newest connection; protocol messages go sliced, in one binary message.
  void Push(Bytes data);
  void Request(Bytes data);
  void Ping();
  void SendRaw(Bytes bytes, bool text = false);
  void CloseWith(uint16_t code, std::string reason = "");
  void Drop();  // closes the TCP connection at once, with a reset
  // Holds back reading on every connection (once its current read ends) until switched off.
  void PauseReading(bool on);
  void StopListening();
  void Listen();

  // What was seen so far.
  int Connections() const;
  int Disconnections() const;
  int ControlPings() const;  // WebSocket ping frames received
  std::vector<Message> Received() const;
  size_t CountPattern(uint8_t pattern) const;  // of well-formed joined messages

  // Bounded waits; true when the condition holds before the time-out.
  bool WaitConnections(int count, Ms timeout = Ms(5000));
  bool WaitDisconnections(int count, Ms timeout = Ms(5000));
  bool WaitPattern(uint8_t pattern, size_t count, Ms timeout = Ms(5000));
  bool WaitMessages(size_t count, Ms timeout = Ms(5000));
  bool WaitControlPings(int count, Ms timeout = Ms(5000));

  // Splits a received binary message into its slices and joins them.
  static bool Join(const Bytes& raw, Bytes& joined);

 private:
  class Impl;
  template <typename Pred>
  bool WaitUntil(Ms timeout, Pred pred);
  void Record(int connection, bool text, Bytes raw, std::optional<Bytes>& reply);
  void Changed(const std::function<void()>& change);
  size_t CountPatternLocked(uint8_t pattern) const;  // caller holds mutex_

  std::unique_ptr<Impl> impl_;
  uint16_t port_ = 0;
  bool secure_ = false;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool answerRequests_ = true;                        // guarded by mutex_
  std::optional<std::pair<uint16_t, Bytes>> answer_;  // guarded by mutex_
  bool answerPings_ = true;                           // guarded by mutex_
  bool keepBytes_ = true;                             // guarded by mutex_
  Bytes welcome_;                                     // guarded by mutex_
  std::vector<Message> received_;                     // guarded by mutex_
  int connections_ = 0;                               // guarded by mutex_
  int disconnections_ = 0;                            // guarded by mutex_
  int controlPings_ = 0;                              // guarded by mutex_
  uint16_t serialSeed_ = 0;                           // I/O thread only
  uint8_t pingSeed_ = 0;                              // I/O thread only
};

}  // namespace wspeer
