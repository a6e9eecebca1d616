/*
 * Keeps one TCP connection going by chaining steps on the loop thread: drop what exists, resolve
 * the host, connect, hand the socket to a Session, then check it on a timer. Failures to resolve
 * or connect meet in ReportError, which tells the dispatcher and may arm a reconnect. A session's
 * close comes back through InternalDispatcher to OnSessionClosed, which may arm one too, and the
 * reconnect timer enters again at StartOnLoop. Each attempt carries a number taken from
 * generation_, and Current turns away completions whose number is outdated.
 */
#include "net/mom/Client.h"

#include <algorithm>
#include <asio/connect.hpp>
#include <optional>
#include <stdexcept>

#include "net/mom/DefaultDispatcher.h"
#include "net/mom/Format.h"
#include "net/mom/InternalDispatcher.h"
#include "net/mom/Logger.h"
#include "net/mom/Loop.h"
#include "net/mom/SocketErrorName.h"

namespace mom {

using asio::ip::tcp;

std::shared_ptr<Client> Client::Create(Config config) { return Create(std::move(config), Loop::Ins()); }

std::shared_ptr<Client> Client::Create(Config config, Loop& loop) {
  // The constructor is private, so make_shared cannot reach it. dispatcher_ is filled in
  // afterwards because its handler needs a weak pointer, which exists only once a shared_ptr owns
  // the client.
  std::shared_ptr<Client> client(new Client(std::move(config), loop));
  std::weak_ptr<Client> weak = client;
  std::shared_ptr<IDispatcher> inner =
      client->config_.Dispatcher ? client->config_.Dispatcher : std::make_shared<DefaultDispatcher>();
  // The client owns this dispatcher, so a strong pointer in the handler would form a cycle and
  // keep the client alive for good.
  client->dispatcher_ = std::make_shared<InternalDispatcher>(
      std::move(inner), [weak](Session& session, SessionCloseReason reason) {
        if (auto self = weak.lock()) self->OnSessionClosed(session, reason);
      });
  return client;
}

Client::Client(Config config, Loop& loop) : config_(std::move(config)), loop_(loop), scheduler_(loop.TimerMgr()) {
  Logger::Ins()->Debug(Format("TcpClient : {0}:{1}", {config_.Host, std::to_string(config_.Port)}));
}

void Client::Start() {
  if (config_.Port == 0) throw std::invalid_argument("Address must be setted before start!");
  loop_.Perform([self = shared_from_this()] { self->StartOnLoop(); });
}

void Client::Stop() {
  loop_.Perform([self = shared_from_this()] { self->StopOnLoop(); });
}

std::shared_ptr<Session> Client::GetSession() const {
  loop_.AssertInLoopThread();
  return session_;
}

void Client::StartOnLoop() {
  loop_.AssertInLoopThread();
  // On the very first start stopped_ is still false, so this runs in full: generation_ goes from 0
  // to 1 here and Resolve is given 2.
  StopOnLoop();
  stopped_ = false;
  Resolve(++generation_);
}

void Client::StopOnLoop() {
  loop_.AssertInLoopThread();
  if (stopped_) return;
  // Set before the session is closed, so a close reported from within Close finds stopped_ true
  // and arms no reconnect.
  stopped_ = true;
  ++generation_;
  scheduler_.Stop(kReconnectKey);
  scheduler_.Stop(kKeepAliveKey);  // the close handler ignores the session dropped here
  Abandon();
  if (session_) session_->Close(SessionCloseReason::Stop);
  session_.reset();
  Logger::Ins()->Debug("Client stopped!");
}

// Closes the socket of an attempt in progress; its completion, if it still comes, is ignored.
void Client::Abandon() {
  if (!connecting_) return;
  std::error_code ignored;
  connecting_->close(ignored);
  connecting_.reset();
}

// An IP literal is taken as it is; a name is looked up by the resolver's own thread and
// answered on the loop, so the loop never waits for DNS.
void Client::Resolve(uint64_t generation) {
  // Start rejects only 0. A port such as 70000 gets this far and is reported through OnError,
  // before the cast to uint16_t in OnResolved could cut it down to 4464.
  if (config_.Port < 0 || config_.Port > 65535) {
    ParseFailed(generation, std::out_of_range("Port must be within 0 and 65535."));
    return;
  }
  std::error_code literal;
  asio::ip::address address = asio::ip::make_address(config_.Host, literal);
  if (!literal) {
    OnResolved(generation, address);
    return;
  }
  // The handler holds the resolver because destroying it would cancel the lookup. The empty
  // service name leaves the port to OnResolved.
  auto resolver = std::make_shared<tcp::resolver>(loop_.Io());
  resolver->async_resolve(
      config_.Host, "",
      [self = shared_from_this(), generation, resolver](const std::error_code& error,
                                                        tcp::resolver::results_type results) {
        if (!self->Current(generation)) return;
        std::optional<asio::ip::address> v4, v6;
        if (!error) {
          for (const auto& entry : results) {
            asio::ip::address a = entry.endpoint().address();
            if (a.is_v6() && !v6) v6 = a;
            if (a.is_v4() && !v4) v4 = a;
          }
        }
        // IPv6 wins whenever the answer contains one, whatever the order; within a family the
        // first entry is used.
        if (auto found = v6 ? v6 : v4) return self->OnResolved(generation, *found);
        std::string why = error ? error.message() : "No IPv4 or IPv6 address";
        self->ParseFailed(generation, std::runtime_error(why));
      });
}

void Client::ParseFailed(uint64_t generation, const std::exception& error) {
  if (!Current(generation)) return;
  Logger::Ins()->Exception("ParseAddress", error);
  ReportError(Format("Parse address {0}:{1} failed.", {config_.Host, std::to_string(config_.Port)}));
}

void Client::OnResolved(uint64_t generation, const asio::ip::address& address) {
  Logger::Ins()->Debug(Format("ParseAddress : {0} : {1}", {address.is_v6() ? "InterNetworkV6" : "InterNetwork",
                                                           address.to_string()}));
  endPoint_ = tcp::endpoint(address, static_cast<uint16_t>(config_.Port));
  Connect(generation, endPoint_);
}

void Client::Connect(uint64_t generation, const tcp::endpoint& endpoint) {
  auto socket = std::make_shared<tcp::socket>(loop_.Io());
  connecting_ = socket;
  try {
    socket->open(endpoint.protocol());
    socket->set_option(tcp::no_delay(true));
  } catch (const std::system_error& e) {
    // Reported as a job of its own, as a failed connect completion would be.
    loop_.Perform([self = shared_from_this(), generation, message = std::string(e.what())] {
      if (!self->Current(generation)) return;
      self->connecting_.reset();
      self->ReportError(Format("Connection failed, detail {0} : {1}", {message, ""}));
    });
    return;
  }
  socket->async_connect(endpoint, [self = shared_from_this(), generation, socket](const std::error_code& error) {
    self->OnConnected(generation, socket, error);
  });
}

void Client::OnConnected(uint64_t generation, const std::shared_ptr<tcp::socket>& socket,
                         const std::error_code& error) {
  // A stop can run after the connect succeeded but before this handler does. The socket is then
  // open and belongs to no session, so it is closed here.
  if (!Current(generation) || socket != connecting_) {
    std::error_code ignored;
    socket->close(ignored);
    return;
  }
  connecting_.reset();
  if (error) {
    ReportError(Format("Connection failed, detail {0}", {SocketErrorName(error)}));
    return;
  }
  HandleConnection(std::move(*socket));
}

void Client::HandleConnection(tcp::socket socket) {
  session_ = Session::Create(loop_, std::move(socket), 0, dispatcher_);
  session_->Start();
  std::weak_ptr<Client> weak = shared_from_this();
  scheduler_.Invoke(
      kKeepAliveKey, [weak] { if (auto self = weak.lock()) self->KeepAlive(); }, config_.KeepAliveInterval,
      config_.KeepAliveInterval);
}

void Client::ReportError(const std::string& message) {
  // A Stop called from within OnError is only queued by Perform, so it runs after the reconnect
  // has been armed and cancels it.
  dispatcher_->OnError(message);
  if (config_.AutoReconnectEnabled) ArmReconnect();
}

void Client::ArmReconnect() {
  std::weak_ptr<Client> weak = shared_from_this();
  scheduler_.Invoke(kReconnectKey, [weak] { if (auto self = weak.lock()) self->StartOnLoop(); },
                    config_.ReconnectDelay);
}

// Only the current session's close counts: an old session closing late must neither arm a
// reconnect nor stop the keep-alive of its successor.
void Client::OnSessionClosed(Session& session, SessionCloseReason reason) {
  if (&session != session_.get()) return;
  // session_ keeps pointing at the closed session until the next StopOnLoop.
  if (!stopped_ && config_.AutoReconnectEnabled && reason != SessionCloseReason::Stop) ArmReconnect();
  scheduler_.Stop(kKeepAliveKey);
}

void Client::KeepAlive() {
  if (!session_) return;
  // With the default limit of 5, a counter of 5 may still lead to a ping and 6 closes the session.
  // A negative counter is raised to 0 first, since the cast would turn -1 into 4294967295. The
  // close reason is not Stop, so OnSessionClosed can arm a reconnect.
  if (static_cast<uint32_t>(std::max(session_->KeepAliveCounter(), 0)) > config_.KeepAliveCountDeadLine) {
    session_->Close(SessionCloseReason::ClosedByRemotePeer);
  } else if (session_->ElapsedSinceLastResponse() > static_cast<int64_t>(config_.KeepAliveInterval)) {
    session_->Ping();
  }
}

}  // namespace mom
