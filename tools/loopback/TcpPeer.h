#pragma once
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace loopback {

// The machinery every loopback test peer shares: a listener on 127.0.0.1 run by a thread of
// its own, the accepted connections with a write queue that writes one buffer at a time, and
// the faults tests inject on the newest connection (raw bytes whole or in chunks, FIN, reset,
// a closed listener). A peer derives from it for its protocol's receiving side. Every public
// method is safe to call from any thread; every wait is bounded.
class TcpPeer {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Ms = std::chrono::milliseconds;

  TcpPeer(const TcpPeer&) = delete;
  TcpPeer& operator=(const TcpPeer&) = delete;

  std::uint16_t Port() const { return port_; }

  // Writes raw bytes to the newest connection; with `chunk` > 0 in writes of that many bytes,
  // `gap` apart, so the client reads them piece by piece.
  void SendRaw(Bytes bytes, std::size_t chunk = 0, Ms gap = Ms(2));
  void Fin();    // shuts the newest connection's sending side: the client reads end of stream
  void Reset();  // closes the newest connection with linger 0: the client reads a reset
  // Both return once the listener is closed or open again, so a connect right after sees it.
  void StopListening();
  void Listen();

  int Connections() const;
  int Disconnections() const;
  bool WaitConnections(int count, Ms timeout = Ms(5000));
  bool WaitDisconnections(int count, Ms timeout = Ms(5000));

 protected:
  struct Connection {
    explicit Connection(asio::io_context& io) : socket(io), timer(io) {}
    virtual ~Connection() = default;
    int id = 0;  // 1 for the first accepted connection, 2 for the next ...
    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    std::deque<std::pair<Bytes, Ms>> writes;  // bytes and the pause before writing them
    bool writing = false;
    bool closed = false;
  };

  // Listens on 127.0.0.1:port (0 picks a free port); nothing runs until Run.
  explicit TcpPeer(std::uint16_t port);
  // Stop must have run (the derived destructor's first step), so no handler sees a half-gone peer.
  virtual ~TcpPeer();
  // Starts accepting on the peer's thread: the derived constructor's last step.
  void Run();
  // Closes everything and joins the thread; doing it again does nothing.
  void Stop();

  // The state of a new connection (a derived kind for the protocol's receiving side).
  virtual std::shared_ptr<Connection> MakeConnection() { return std::make_shared<Connection>(io_); }
  // A connection was accepted and counted: start receiving. I/O thread only.
  virtual void OnAccepted(const std::shared_ptr<Connection>& c) = 0;

  // I/O thread only, these three.
  void Write(const std::shared_ptr<Connection>& c, Bytes bytes, Ms delay = Ms(0));
  void Closed(const std::shared_ptr<Connection>& c);
  // Runs `action` on the I/O thread with the newest connection, if it is still open.
  void OnNewest(std::function<void(const std::shared_ptr<Connection>&)> action);

  // Waits on the peer's condition; `pred` runs under mutex_.
  template <typename Pred>
  bool WaitUntil(Ms timeout, Pred pred) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, pred);
  }
  // Wakes the waits after a change made under mutex_.
  void Changed() { changed_.notify_all(); }

  asio::io_context io_{1};
  mutable std::mutex mutex_;  // guards the counts here and what derived peers record

 private:
  // Runs `job` on the I/O thread and waits for it; never call it from that thread.
  void OnPeerThread(std::function<void()> job);
  void OpenListener();
  void Accept();
  void WriteNext(const std::shared_ptr<Connection>& c);

  // Keeps the thread running while nothing is pending (no listener, no connection).
  asio::executor_work_guard<asio::io_context::executor_type> work_{asio::make_work_guard(io_)};
  asio::ip::tcp::acceptor acceptor_;    // I/O thread only (after construction)
  std::uint16_t port_ = 0;
  std::shared_ptr<Connection> newest_;  // I/O thread only
  std::condition_variable changed_;
  int connections_ = 0;     // guarded by mutex_
  int disconnections_ = 0;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace loopback
