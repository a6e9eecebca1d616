/*
 * Plays the server side of a length-prefixed binary protocol over loopback TCP, and provides two
 * ports on which connecting fails in a set way. Received bytes gather per connection, are cut into
 * frames, and are recorded in a shared list that callers can copy, count or wait on. The list and
 * the echo switch are guarded by one mutex, because the read handlers and the callers use both.
 * Outgoing frames are built by one helper that writes the header in little-endian order.
 */
#include "tools/cmdpeer/Peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace cmdpeer {

namespace {

constexpr std::uint32_t kMaxFrame = 16u << 20;  // larger announced lengths close the connection
constexpr std::uint16_t kGameData = 1039;

std::uint32_t U32(const std::uint8_t* p) {
  // Assembled byte by byte, so the result depends on neither the host's byte order nor alignment.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void PutLittle(Peer::Bytes& out, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The server header [u8 0][u32 0][u32 0][u16 field], then `extra` and the payload.
Peer::Bytes Server(std::uint16_t field, const Peer::Bytes& extra, const Peer::Bytes& payload) {
  Peer::Bytes out;
  // The length leaves out its own four bytes: a 3-byte payload without extra announces 14 and puts
  // 18 bytes on the wire.
  PutLittle(out, 11 + extra.size() + payload.size(), 4);
  out.insert(out.end(), 9, 0);
  PutLittle(out, field, 2);
  out.insert(out.end(), extra.begin(), extra.end());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

}  // namespace

struct Peer::CmdConnection : Connection {
  using Connection::Connection;
  std::array<std::uint8_t, 8192> buffer{};
  Bytes pending;  // received, not yet cut into frames
};

Peer::Peer(std::uint16_t port) : TcpPeer(port) { Run(); }

// Stops before the members are destroyed, since a pending read handler still uses `this`.
Peer::~Peer() { Stop(); }

Peer::Bytes Peer::ServerFrame(std::uint16_t command, const Bytes& payload) { return Server(command, {}, payload); }

// The header carries the fixed game data number, and the real command follows as four more bytes
// ahead of the payload.
Peer::Bytes Peer::GameDataFrame(std::int32_t command, const Bytes& payload) {
  Bytes inner;
  PutLittle(inner, static_cast<std::uint32_t>(command), 4);
  return Server(kGameData, inner, payload);
}

std::shared_ptr<loopback::TcpPeer::Connection> Peer::MakeConnection() { return std::make_shared<CmdConnection>(io_); }

// The downcast holds because MakeConnection creates nothing but CmdConnection.
void Peer::OnAccepted(const std::shared_ptr<Connection>& c) { Receive(std::static_pointer_cast<CmdConnection>(c)); }

// The handler holds the shared pointer, which keeps the buffer alive while a read is pending. The
// next read starts after the bytes have been copied out and cut, so one read at a time writes to
// the buffer.
void Peer::Receive(const std::shared_ptr<CmdConnection>& c) {
  c->socket.async_read_some(asio::buffer(c->buffer), [this, c](const std::error_code& error, std::size_t n) {
    if (error || c->closed) return Closed(c);
    c->pending.insert(c->pending.end(), c->buffer.begin(), c->buffer.begin() + static_cast<std::ptrdiff_t>(n));
    Cut(c);
    if (!c->closed) Receive(c);
  });
}

// TCP keeps no message borders, so one read may bring half a frame or several. With 10 bytes
// pending and 14 announced, 6 are there after the length, and the loop leaves them for the next
// read. A length over the limit closes the connection at once, and frames cut earlier in the same
// call are not recorded.
void Peer::Cut(const std::shared_ptr<CmdConnection>& c) {
  std::size_t at = 0;
  std::vector<Frame> cut;
  while (c->pending.size() - at >= 4) {
    const std::uint32_t length = U32(c->pending.data() + at);
    if (length > kMaxFrame) return Closed(c);
    if (c->pending.size() - at - 4 < length) break;
    Frame f;
    f.connection = c->id;
    f.length = length;
    // Points into `pending`, which is why the used bytes are erased after the loop and not frame
    // by frame.
    const std::uint8_t* h = c->pending.data() + at + 4;
    f.raw.assign(c->pending.begin() + static_cast<std::ptrdiff_t>(at),
                 c->pending.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
    at += 4 + length;
    // Shorter frames are still recorded, with the header fields left at their defaults.
    if (length >= 11) {
      f.type = h[0];
      f.head = U16(h + 9);
      // A wrapped frame has a 4-byte server id at offset 1 and its command at offset 11; any other
      // has a 2-byte id, and the header field is its command.
      const bool wrapped = f.type == 4 && f.head == kGameData && length >= 15;
      f.headerSize = wrapped ? 15 : 11;
      f.serverId = wrapped ? static_cast<std::int32_t>(U32(h + 1)) : U16(h + 1);
      f.command = wrapped ? static_cast<std::int32_t>(U32(h + 11)) : f.head;
    }
    f.body.assign(h + f.headerSize, h + length);
    cut.push_back(std::move(f));
  }
  c->pending.erase(c->pending.begin(), c->pending.begin() + static_cast<std::ptrdiff_t>(at));
  if (cut.empty()) return;
  bool echo;
  {
    // Frames are copied into the list here, so the echo below can move their raw bytes away, and
    // it writes without holding the lock.
    std::lock_guard lock(mutex_);
    echo = echo_;
    for (const Frame& f : cut) frames_.push_back(f);
  }
  Changed();
  if (echo)
    for (Frame& f : cut) Write(c, std::move(f.raw));
}

void Peer::Send(std::uint16_t command, const Bytes& payload, std::size_t chunk) {
  SendRaw(ServerFrame(command, payload), chunk);
}

void Peer::Echo(bool on) {
  std::lock_guard lock(mutex_);
  echo_ = on;
}

std::vector<Peer::Frame> Peer::Frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::size_t Peer::FrameCount() const {
  std::lock_guard lock(mutex_);
  return frames_.size();
}

bool Peer::WaitFrames(std::size_t count, Ms timeout) {
  return WaitUntil(timeout, [&] { return frames_.size() >= count; });
}

// ---- HangingListener, RefusingPort ----

namespace {

// A TCP socket bound to a free loopback port; -1 on failure.
int BoundSocket(sockaddr_in& at) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  // Binding to port 0 lets the system pick a free port; getsockname then writes the chosen one
  // back into `at`.
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0)
    return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

}  // namespace

// The socket is bound but never listens, so connections are refused, and holding it open keeps the
// port from being given to others.
RefusingPort::RefusingPort() {
  sockaddr_in at;
  fd_ = BoundSocket(at);
  if (fd_ >= 0) port_ = ntohs(at.sin_port);
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) ::close(fd_);
}

HangingListener::HangingListener() {
  sockaddr_in at;
  listener_ = BoundSocket(at);
  // port_ is set once listening has succeeded, so a failed setup leaves it at its initial value.
  if (listener_ < 0 || ::listen(listener_, 0) != 0) return;
  port_ = ntohs(at.sin_port);
  // Connect until one gets no answer: the accept queue is then full and drops every new SYN.
  for (int i = 0; i < 16 && !hangs_; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // A non-blocking connect normally reports EINPROGRESS; the outcome is read after the poll.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 && errno != EINPROGRESS) {
      ::close(fd);
      return;
    }
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t len = sizeof error;
    // Writable with no socket error means connected. That socket stays open to hold its place in
    // the queue; no answer within 200 ms ends the filling.
    if (::poll(&p, 1, 200) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0) {
      fillers_.push_back(fd);
    } else {
      ::close(fd);
      hangs_ = true;
    }
  }
}

HangingListener::~HangingListener() {
  for (int fd : fillers_) ::close(fd);
  if (listener_ >= 0) ::close(listener_);
}

}  // namespace cmdpeer
