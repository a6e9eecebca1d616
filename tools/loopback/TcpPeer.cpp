/*
 * Funnels socket work onto one I/O thread: callers post jobs, and the accept and write handlers
 * rearm themselves there, so connection state needs no lock. The two counts cross threads under
 * the mutex, with a wake-up for the bounded waits. Construction opens the listener, Run starts the
 * thread, and Stop has to end it before a derived peer's state goes away.
 */
#include "tools/loopback/TcpPeer.h"

#include <asio/post.hpp>
#include <asio/write.hpp>
#include <future>

namespace loopback {

using asio::ip::tcp;

TcpPeer::TcpPeer(std::uint16_t port) : acceptor_(io_), port_(port) {
  OpenListener();  // before the thread starts, so the port is known
  // Keeps the port the system chose when 0 was asked for, so a later Listen reopens the same one.
  port_ = acceptor_.local_endpoint().port();
}

TcpPeer::~TcpPeer() { Stop(); }

void TcpPeer::Run() {
  asio::post(io_, [this] { Accept(); });
  thread_ = std::thread([this] { io_.run(); });
}

void TcpPeer::Stop() {
  if (!thread_.joinable()) return;
  // Closing is posted because the sockets belong to the I/O thread; stop then ends run() although
  // the work guard is still held.
  asio::post(io_, [this] {
    std::error_code ignored;
    acceptor_.close(ignored);
    if (newest_) newest_->socket.close(ignored);
    io_.stop();
  });
  thread_.join();
}

void TcpPeer::OnPeerThread(std::function<void()> job) {
  std::promise<void> done;
  asio::post(io_, [&] {
    job();
    done.set_value();
  });
  done.get_future().wait();
}

void TcpPeer::Listen() {
  OnPeerThread([this] {
    // An open listener already has a pending accept; going on would start a second accept chain.
    if (acceptor_.is_open()) return;
    OpenListener();
    Accept();
  });
}

void TcpPeer::OpenListener() {
  if (acceptor_.is_open()) return;
  tcp::endpoint at(asio::ip::address_v4::loopback(), port_);
  acceptor_.open(at.protocol());
  acceptor_.set_option(tcp::acceptor::reuse_address(true));
  acceptor_.bind(at);
  acceptor_.listen();
}

void TcpPeer::StopListening() {
  OnPeerThread([this] {
    std::error_code ignored;
    acceptor_.close(ignored);
  });
}

void TcpPeer::Accept() {
  auto c = MakeConnection();
  acceptor_.async_accept(c->socket, [this, c](const std::error_code& error) {
    if (error) return;  // closed listener
    std::error_code ignored;
    c->socket.set_option(tcp::no_delay(true), ignored);
    {
      std::lock_guard lock(mutex_);
      c->id = ++connections_;
    }
    // Waiters may wake here before newest_ is set, but an action they post runs after this
    // handler, so it finds this connection.
    Changed();
    newest_ = c;
    OnAccepted(c);
    Accept();
  });
}

// Failed writes, Reset and a derived peer's failed reads can all arrive here; the flag makes the
// disconnection count once. Queued bytes stay, since a pending write may still point at the front
// buffer.
void TcpPeer::Closed(const std::shared_ptr<Connection>& c) {
  if (c->closed) return;
  c->closed = true;
  std::error_code ignored;
  c->socket.close(ignored);
  {
    std::lock_guard lock(mutex_);
    ++disconnections_;
  }
  Changed();
}

void TcpPeer::Write(const std::shared_ptr<Connection>& c, Bytes bytes, Ms delay) {
  if (c->closed) return;
  c->writes.emplace_back(std::move(bytes), delay);
  if (!c->writing) WriteNext(c);
}

void TcpPeer::WriteNext(const std::shared_ptr<Connection>& c) {
  if (c->writes.empty() || c->closed) {
    c->writing = false;
    return;
  }
  c->writing = true;
  auto write = [this, c] {
    asio::async_write(c->socket, asio::buffer(c->writes.front().first), [this, c](const std::error_code& error, std::size_t) {
      c->writes.pop_front();
      if (error) return Closed(c);
      WriteNext(c);
    });
  };
  const Ms delay = c->writes.front().second;
  if (delay.count() <= 0) return write();
  // The pause starts when the preceding write has finished, not when the bytes were queued.
  c->timer.expires_after(delay);
  c->timer.async_wait([write](const std::error_code&) { write(); });
}

void TcpPeer::OnNewest(std::function<void(const std::shared_ptr<Connection>&)> action) {
  asio::post(io_, [this, action = std::move(action)] {
    if (newest_ && !newest_->closed) action(newest_);
  });
}

void TcpPeer::SendRaw(Bytes bytes, std::size_t chunk, Ms gap) {
  OnNewest([this, bytes = std::move(bytes), chunk, gap](const std::shared_ptr<Connection>& c) {
    if (chunk == 0 || chunk >= bytes.size()) return Write(c, bytes);
    // Ten bytes with a chunk of 4 queue as 4, 4 and 2: the first without a pause, the others after
    // a gap each.
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      const std::size_t n = std::min(chunk, bytes.size() - at);
      const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
      Write(c, Bytes(from, from + static_cast<std::ptrdiff_t>(n)), at == 0 ? Ms(0) : gap);
    }
  });
}

// Does not queue behind pending writes, so it can cut off bytes still waiting.
void TcpPeer::Fin() {
  OnNewest([](const std::shared_ptr<Connection>& c) {
    std::error_code ignored;
    c->socket.shutdown(tcp::socket::shutdown_send, ignored);
  });
}

void TcpPeer::Reset() {
  OnNewest([this](const std::shared_ptr<Connection>& c) {
    std::error_code ignored;
    // Linger must be set before closing, so that the close discards unsent data and sends a reset.
    c->socket.set_option(asio::socket_base::linger(true, 0), ignored);
    Closed(c);
  });
}

int TcpPeer::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

int TcpPeer::Disconnections() const {
  std::lock_guard lock(mutex_);
  return disconnections_;
}

bool TcpPeer::WaitConnections(int count, Ms timeout) {
  return WaitUntil(timeout, [&] { return connections_ >= count; });
}

bool TcpPeer::WaitDisconnections(int count, Ms timeout) {
  return WaitUntil(timeout, [&] { return disconnections_ >= count; });
}

}  // namespace loopback
