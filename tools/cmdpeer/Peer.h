#pragma once
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cmdpeer {

// A peer of the command socket on 127.0.0.1, run by a thread of its own. It records every
// frame a client sends, decoded, and echoes it back when asked; it sends server frames and raw
// bytes to the newest connection, whole or in chunks, and closes it with a FIN or a reset.
// Every public method is safe to call from any thread; every wait is bounded.
class Peer {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Ms = std::chrono::milliseconds;

  // One client frame: [u32 length][header][body].
  struct Frame {
    int connection = 0;         // 1 for the first accepted connection, 2 for the next ...
    std::uint32_t length = 0;   // header and body, as announced
    std::size_t headerSize = 0;  // 11, or 15 for the game-data wrapper
    std::uint8_t type = 0;      // the type byte on the wire (4 for the wrapper)
    std::int32_t serverId = 0;  // u16 in the short header, i32 in the wrapper
    std::uint16_t head = 0;     // the u16 command field (1039 for the wrapper)
    std::int32_t command = 0;   // the command: `head`, or the wrapper's i32
    Bytes body;
    Bytes raw;                  // the whole frame as received, length included
  };

  // Listens on 127.0.0.1:port (0 picks a free port).
  explicit Peer(std::uint16_t port = 0);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  std::uint16_t Port() const { return port_; }

  // A server frame [u32 length][u8 0][u32 0][u32 0][u16 command][payload].
  static Bytes ServerFrame(std::uint16_t command, const Bytes& payload);
  // The same inside the game-data wrapper: command field 1039, then the i32 command.
  static Bytes GameDataFrame(std::int32_t command, const Bytes& payload);

  // Sends each later client frame back unchanged (the server frame of the same command and body).
  void Echo(bool on);
  // Actions on the newest connection; with `chunk` > 0 the bytes go in writes of that size,
  // `gap` apart, so the client reads them piece by piece.
  void Send(std::uint16_t command, const Bytes& payload, std::size_t chunk = 0);
  void SendRaw(Bytes bytes, std::size_t chunk = 0, Ms gap = Ms(1));
  void Fin();    // shuts the sending side: the client reads end of stream
  void Reset();  // closes with linger 0: the client reads a reset

  int Connections() const;
  int Disconnections() const;
  std::vector<Frame> Frames() const;
  std::size_t FrameCount() const;
  bool WaitConnections(int count, Ms timeout = Ms(5000));
  bool WaitDisconnections(int count, Ms timeout = Ms(5000));
  bool WaitFrames(std::size_t count, Ms timeout = Ms(5000));

 private:
  struct Connection;
  void Accept();
  void Receive(const std::shared_ptr<Connection>& c);
  void Cut(const std::shared_ptr<Connection>& c);
  void Write(const std::shared_ptr<Connection>& c, Bytes bytes, Ms delay);
  void WriteNext(const std::shared_ptr<Connection>& c);
  void Closed(const std::shared_ptr<Connection>& c);
  void OnNewest(std::function<void(const std::shared_ptr<Connection>&)> action);
  template <class Pred>
  bool WaitUntil(Ms timeout, Pred pred);

  asio::io_context io_{1};
  asio::executor_work_guard<asio::io_context::executor_type> work_{asio::make_work_guard(io_)};
  asio::ip::tcp::acceptor acceptor_;    // I/O thread only (after construction)
  std::uint16_t port_ = 0;
  std::shared_ptr<Connection> newest_;  // I/O thread only

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool echo_ = false;            // guarded by mutex_
  std::vector<Frame> frames_;    // guarded by mutex_
  int connections_ = 0;          // guarded by mutex_
  int disconnections_ = 0;       // guarded by mutex_

  std::thread thread_;
};

// A listener on 127.0.0.1 that never accepts: its backlog is filled at construction, so a
// later connect to Port() gets no answer and hangs until its own time-out.
class HangingListener {
 public:
  HangingListener();
  ~HangingListener();
  HangingListener(const HangingListener&) = delete;
  HangingListener& operator=(const HangingListener&) = delete;

  std::uint16_t Port() const { return port_; }
  // Whether the backlog was filled, so a connect really hangs.
  bool Hangs() const { return hangs_; }

 private:
  int listener_ = -1;
  std::vector<int> fillers_;  // connections that sit in the full backlog
  std::uint16_t port_ = 0;
  bool hangs_ = false;
};

// A loopback port that refuses every connect: bound but not listening, and held while the
// object lives, so no other listener can take it meanwhile.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  std::uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace cmdpeer
