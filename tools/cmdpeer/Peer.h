#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/loopback/TcpPeer.h"

namespace cmdpeer {

// A peer of the command socket on 127.0.0.1, run by a thread of its own. It records every
// frame a client sends, decoded, and echoes it back when asked; it sends server frames and raw
// bytes to the newest connection, whole or in chunks, and closes it with a FIN or a reset
// (those and the listener's come with TcpPeer). Every public method is safe to call from any
// thread; every wait is bounded.
class Peer : public loopback::TcpPeer {
 public:
  // One client frame: [u32 length][header][body].
  struct Frame {
    int connection = 0;          // 1 for the first accepted connection, 2 for the next ...
    std::uint32_t length = 0;    // header and body, as announced
    std::size_t headerSize = 0;  // 11, or 15 for the game-data wrapper
    std::uint8_t type = 0;       // the type byte on the wire (4 for the wrapper)
    std::int32_t serverId = 0;   // u16 in the short header, i32 in the wrapper
    std::uint16_t head = 0;      // the u16 command field (1039 for the wrapper)
    std::int32_t command = 0;    // the command: `head`, or the wrapper's i32
    Bytes body;
    Bytes raw;  // the whole frame as received, length included
  };

  // Listens on 127.0.0.1:port (0 picks a free port).
  explicit Peer(std::uint16_t port = 0);
  ~Peer() override;

  // A server frame [u32 length][u8 0][u32 0][u32 0][u16 command][payload].
  static Bytes ServerFrame(std::uint16_t command, const Bytes& payload);
  // The same inside the game-data wrapper: command field 1039, then the i32 command.
  static Bytes GameDataFrame(std::int32_t command, const Bytes& payload);

  // Sends each later client frame back unchanged (the server frame of the same command and body).
  void Echo(bool on);
  // A server frame to the newest connection, whole or in writes of `chunk` bytes.
  void Send(std::uint16_t command, const Bytes& payload, std::size_t chunk = 0);

  std::vector<Frame> Frames() const;
  std::size_t FrameCount() const;
  bool WaitFrames(std::size_t count, Ms timeout = Ms(5000));

 private:
  struct CmdConnection;
  std::shared_ptr<Connection> MakeConnection() override;
  void OnAccepted(const std::shared_ptr<Connection>& c) override;
  void Receive(const std::shared_ptr<CmdConnection>& c);
  void Cut(const std::shared_ptr<CmdConnection>& c);

  bool echo_ = false;          // guarded by mutex_
  std::vector<Frame> frames_;  // guarded by mutex_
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
