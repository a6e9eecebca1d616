// The I/O thread's side of the sockets: connecting, TLS, the WebSocket handshake, reading,
// one write at a time, control pings and closing. The only file that speaks to the WebSocket
// protocol library; the rest of the host sees engine::WebSocket.
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/TlsTrust.h"
#include "engine/WebSocket.h"
#include "engine/WebSocketUri.h"

namespace engine {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace wsock = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
using PlainStream = wsock::stream<beast::tcp_stream>;
using TlsStream = wsock::stream<beast::ssl_stream<beast::tcp_stream>>;

// Reuses deadline_ once the handshake is over: a peer that never answers our close frame holds the
// connection for at most this long before the socket is shut.
constexpr auto kCloseGrace = std::chrono::seconds(5);  // for the peer's answer to our close
// RFC 6455 reserves 1005 and 1006 for local reporting, so neither comes from a peer's frame. 1006
// is reported when the connection ended without a completed close, 1005 when a close frame arrived
// but carried no code.
constexpr std::uint16_t kNoCloseFrame = 1006;
constexpr std::uint16_t kNoStatus = 1005;

// The one I/O thread of every socket. Never destroyed: handlers still queued at exit hold
// connections, and their sockets must not outlive the context. A static stopper ends and
// joins the thread before OpenSSL's own clean-up at exit (OpenSSL is set up first).
class Service {
 public:
  static Service& Ins() {
    static Service* s = new Service;
    static Stopper stopper{s};
    return *s;
  }
  asio::io_context& Io() { return io_; }

 private:
  struct Stopper {
    Service* s;
    ~Stopper() {
      // Dropping the guard alone would let run() end only after every pending read and timer had
      // finished. stop() makes it return without waiting for them, and the join then ensures that
      // no handler is still running when this destructor returns.
      s->work_.reset();
      s->io_.stop();
      if (s->thread_.joinable()) s->thread_.join();
    }
  };
  Service() {
    // The thread starts in the constructor's body, after io_ and work_ have been built, so run()
    // finds a live context with work to wait for.
    OPENSSL_init_ssl(0, nullptr);
    thread_ = std::thread([this] { io_.run(); });
  }
  asio::io_context io_{1};
  // Without this guard run() would return whenever no socket had anything pending, and handlers
  // posted later would never run.
  asio::executor_work_guard<asio::io_context::executor_type> work_{asio::make_work_guard(io_)};
  std::thread thread_;
};

// Builds both texts of an error. The "category:value" suffix appears only for a real error code:
// the message "invalid WebSocket URI" at stage "open" with an empty code gives
// "WebSocketException: invalid WebSocket URI", then "  at open" on a second line.
WebSocketException MakeError(const std::string& message, const std::string& stage, const error_code& ec) {
  std::string full = "WebSocketException: " + message + "\n  at " + stage;
  if (ec) full += " (" + std::string(ec.category().name()) + ":" + std::to_string(ec.value()) + ")";
  return {message, full};
}

}  // namespace

class WebSocket::Connection : public std::enable_shared_from_this<Connection> {
 public:
  // Runs on the main thread, inside WebSocket::Open. The ping settings are copied here, so the I/O
  // thread never reads the owner's fields and a later SetPing or SetPingFrequency does not affect
  // this connection. A frequency of zero or less becomes 5000 ms.
  Connection(std::shared_ptr<WebSocket> owner, WebSocketUri uri)
      : owner_(std::move(owner)),
        uri_(std::move(uri)),
        ping_(owner_->ping_),
        pingMs_(owner_->pingFrequencyMs_ > 0 ? owner_->pingFrequencyMs_ : 5000),
        resolver_(Service::Ins().Io()),
        deadline_(Service::Ins().Io()),
        pingTimer_(Service::Ins().Io()) {}

  // I/O thread, each of them.
  void Start() {
    // The order matters for wss: an SSL object takes its settings from the context when it is
    // created, so trust is applied before the stream is made, while the expected host is set on
    // the stream's own SSL handle. Either failure ends the connection before any network traffic.
    if (uri_.secure) {
      std::string error;
      if (!TlsTrust::Apply(tlsContext_.native_handle(), error)) return Fail(MakeError(error, "trust", {}));
      tls_ = std::make_unique<TlsStream>(Service::Ins().Io(), tlsContext_);
      if (!TlsTrust::ExpectHost(tls_->next_layer().native_handle(), uri_.host))
        return Fail(MakeError("host name not usable for TLS: " + uri_.host, "trust", {}));
    } else {
      plain_ = std::make_unique<PlainStream>(Service::Ins().Io());
    }
    // With auto-fragmenting off, each message goes out as a single frame. The binary flag is only
    // a starting value, since WriteNext sets the kind again for each message.
    With([](auto& s) {
      s.read_message_max(kMaxMessageBytes);
      s.auto_fragment(false);
      s.binary(true);
    });
    // One timer bounds resolving, connecting and both handshakes together; it is not restarted
    // between stages.
    deadline_.expires_after(std::chrono::milliseconds(kHandshakeTimeoutMs));
    deadline_.async_wait([self = shared_from_this()](const error_code& ec) {
      // Cancelling a timer cannot recall a completion that is already queued, hence the check of
      // open_ and finished_ as well as the error code.
      if (ec || self->open_ || self->finished_) return;
      // Set before anything is cancelled, so that StageFailed reports a timeout and not the
      // "operation aborted" that the cancelled step returns.
      self->timedOut_ = true;
      self->resolver_.cancel();
      self->ShutSocket();
    });
    resolver_.async_resolve(uri_.host, std::to_string(uri_.port),
                            [self = shared_from_this()](const error_code& ec, tcp::resolver::results_type results) {
                              if (self->StageFailed(ec, "resolve")) return;
                              self->Connect(results);
                            });
  }

  // The state is checked again here because a close or a failure may have happened on the I/O
  // thread after the main thread accepted the message. Such a message is dropped silently.
  void Send(bool text, Bytes bytes) {
    if (!open_ || closing_ || finished_) return;
    queue_.emplace_back(text, std::move(bytes));
    // The protocol library allows one outstanding write per stream. While one is in flight the
    // message just waits, and OnWritten picks it up.
    if (!writing_) WriteNext();
  }

  // Before the socket is open there is nobody to send a close frame to, so the pending step is
  // aborted instead. Once open, the close handshake runs under the grace timer. Repeated calls
  // stop at closing_.
  void Close() {
    if (finished_ || closing_) return;
    closing_ = true;
    if (!open_) {
      resolver_.cancel();
      ShutSocket();  // the pending step fails and reports the close
      return;
    }
    // The write in flight still reads its buffer: only what waits behind it goes.
    queue_.erase(queue_.begin() + (writing_ ? 1 : 0), queue_.end());
    deadline_.expires_after(kCloseGrace);
    deadline_.async_wait([self = shared_from_this()](const error_code& ec) {
      // Shutting the socket makes the pending close fail, and OnClosed then reports 1006.
      if (!ec && !self->finished_) self->ShutSocket();
    });
    With([self = shared_from_this()](auto& s) {
      s.async_close(wsock::close_code::normal, [self](const error_code& ec) { self->OnClosed(ec); });
    });
  }

 private:
  // Calls f on whichever stream Start created. The two stream types share no base, so f must be a
  // generic lambda that compiles for both. Calling this before Start has made a stream would
  // dereference null.
  template <class F>
  void With(F&& f) {
    if (tls_) {
      f(*tls_);
    } else {
      f(*plain_);
    }
  }

  // Closes the TCP socket directly, without a close frame or TLS shutdown. Operations pending on
  // it complete with an error, and their handlers do the reporting.
  void ShutSocket() {
    error_code ignored;
    With([&](auto& s) { beast::get_lowest_layer(s).socket().close(ignored); });
  }

  // True when a connecting step must not go on; then the outcome has been reported.
  bool StageFailed(const error_code& ec, const char* stage) {
    // The flags are tested before ec because a step can succeed just as the socket is being closed
    // or timed out. If the connect succeeds after Close was called, the outcome is still a closed
    // event with 1006. A requested close also wins over a timeout.
    if (finished_) return true;
    if (closing_) {
      Closed(kNoCloseFrame, "");
      return true;
    }
    if (timedOut_) {
      Fail(MakeError("connection timed out", stage, ec));
      return true;
    }
    if (!ec) return false;
    std::string message = ec.message();
    // The handshake error only says that verification failed; the stored verify result adds the
    // reason, such as an expired certificate. The string_view compares the stage by content rather
    // than by pointer.
    if (tls_ && std::string_view(stage) == "tls handshake") {
      const long verify = SSL_get_verify_result(tls_->next_layer().native_handle());
      if (verify != X509_V_OK) message += " (" + std::string(X509_verify_cert_error_string(verify)) + ")";
    }
    Fail(MakeError(message, stage, ec));
    return true;
  }

  // Tries the resolved addresses in turn until one connects. It works on the raw socket, so the
  // time limit comes from deadline_ and not from the stream's own timeouts.
  void Connect(const tcp::resolver::results_type& results) {
    With([&](auto& s) {
      asio::async_connect(beast::get_lowest_layer(s).socket(), results,
                          [self = shared_from_this()](const error_code& ec, const tcp::endpoint&) {
                            if (self->StageFailed(ec, "connect")) return;
                            self->SecureThenHandshake();
                          });
    });
  }

  void SecureThenHandshake() {
    if (!tls_) return Handshake();
    tls_->next_layer().async_handshake(ssl::stream_base::client, [self = shared_from_this()](const error_code& ec) {
      if (self->StageFailed(ec, "tls handshake")) return;
      self->Handshake();
    });
  }

  // The host header carries the brackets of an IPv6 address and any non-default port, which the
  // bare host used for resolving does not.
  void Handshake() {
    With([&](auto& s) {
      s.async_handshake(uri_.hostHeader, uri_.target, [self = shared_from_this()](const error_code& ec) {
        if (self->StageFailed(ec, "websocket handshake")) return;
        self->Opened();
      });
    });
  }

  void Opened() {
    open_ = true;
    deadline_.cancel();
    // Posted before the first read is started, so the open event is queued ahead of any message.
    WebSocket::Post([owner = owner_] { owner->DeliverOpen(); });
    Read();
    if (ping_) ArmPing();
  }

  // Reads one whole message into buffer_. Only OnRead starts the next read, so a single read is
  // pending at a time.
  void Read() {
    With([&](auto& s) {
      s.async_read(buffer_, [self = shared_from_this()](const error_code& ec, std::size_t) { self->OnRead(ec); });
    });
  }

  void OnRead(const error_code& ec) {
    if (finished_) return;
    if (ec) {
      // The peer's close frame ends the read with this error. A frame with code 1000 is reported
      // as 1000 with its reason; an empty frame is reported as 1005.
      if (ec == wsock::error::closed) {
        wsock::close_reason reason;
        With([&](auto& s) { reason = s.reason(); });
        return Closed(reason.code == wsock::close_code::none ? kNoStatus : static_cast<std::uint16_t>(reason.code),
                      std::string(reason.reason.data(), reason.reason.size()));
      }
      // Our close cancels the pending read; the close's own completion reports.
      if (closing_) {
        readEnded_ = true;
        if (closeEnded_) Closed(closeCode_, closeText_);
        return;
      }
      return Fail(MakeError(ec == wsock::error::message_too_big ? "message too big" : ec.message(), "read", ec));
    }
    bool text = false;
    With([&](auto& s) { text = s.got_text(); });
    // A flat buffer keeps the message in one contiguous block, so a pointer range covers all of
    // it. The bytes are copied for the main thread because buffer_ is reused for the next read.
    const auto data = buffer_.cdata();
    const auto* first = static_cast<const std::uint8_t*>(data.data());
    if (text) {
      WebSocket::Post([owner = owner_, t = std::string(first, first + data.size())] { owner->DeliverText(t); });
    } else {
      WebSocket::Post([owner = owner_, b = Bytes(first, first + data.size())] { owner->DeliverBinary(b); });
    }
    // The next read appends to the buffer; without this the next message would begin with the
    // bytes of this one.
    buffer_.consume(buffer_.size());
    Read();
  }

  // Completion of our own close. A failed close keeps 1006; a successful one takes the peer's code
  // and reason. The result is stored, because the event must wait for a read that is still
  // pending.
  void OnClosed(const error_code& ec) {
    if (finished_) return;
    closeEnded_ = true;
    closeCode_ = kNoCloseFrame;
    if (!ec) {
      wsock::close_reason reason;
      With([&](auto& s) { reason = s.reason(); });
      closeCode_ = reason.code == wsock::close_code::none ? kNoStatus : static_cast<std::uint16_t>(reason.code);
      closeText_.assign(reason.reason.data(), reason.reason.size());
    }
    if (readEnded_) return Closed(closeCode_, closeText_);
    ShutSocket();  // the pending read ends and reports
  }

  void WriteNext() {
    writing_ = true;
    // The write reads straight from the queue's element. Sends arriving meanwhile only append,
    // which leaves references to a deque's elements valid, and the element is popped only in
    // OnWritten.
    auto& front = queue_.front();
    With([&](auto& s) {
      s.text(front.first);
      s.async_write(asio::buffer(front.second), [self = shared_from_this()](const error_code& ec, std::size_t) {
        self->OnWritten(ec);
      });
    });
  }

  void OnWritten(const error_code& ec) {
    if (ec) {
      writing_ = false;
      queue_.clear();
      // During a close the close's own completion reports the outcome, so a failed write stays
      // silent.
      if (!finished_ && !closing_) Fail(MakeError(ec.message(), "write", ec));
      return;
    }
    if (!queue_.empty()) queue_.pop_front();
    // With A and B queued, A's completion pops A and writes B; B's completion leaves the queue
    // empty and clears writing_, so the next Send starts a write itself.
    if (queue_.empty() || closing_ || finished_) {
      writing_ = false;
      queue_.clear();
      return;
    }
    WriteNext();
  }

  // Re-arms itself after each tick until the connection closes or ends. A tick is skipped while
  // the previous ping is still being written, as only one may be outstanding. pinging_ clears once
  // the frame is written, not when a pong arrives.
  void ArmPing() {
    pingTimer_.expires_after(std::chrono::milliseconds(pingMs_));
    pingTimer_.async_wait([self = shared_from_this()](const error_code& ec) {
      if (ec || self->finished_ || self->closing_) return;
      if (!self->pinging_) {
        self->pinging_ = true;
        self->With([&](auto& s) {
          s.async_ping({}, [self](const error_code&) { self->pinging_ = false; });
        });
      }
      self->ArmPing();
    });
  }

  // The last event: the socket is shut and the owner let go once it has been handed over.
  void Finish() {
    // Set before the cancels and the shutdown, so the completions they cause see it and return
    // without reporting a second outcome.
    finished_ = true;
    open_ = false;
    deadline_.cancel();
    pingTimer_.cancel();
    resolver_.cancel();
    // Start can fail on trust before any stream exists.
    if (plain_ || tls_) ShutSocket();
  }

  void Closed(std::uint16_t code, std::string reason) {
    Finish();
    // Moving owner_ out breaks the cycle in which the socket holds its connection and the
    // connection holds its socket. It also leaves owner_ null, so a connection may report only one
    // last event; callers check finished_ first.
    WebSocket::Post([owner = std::move(owner_), code, reason = std::move(reason)] { owner->DeliverClosed(code, reason); });
  }

  void Fail(WebSocketException error) {
    Finish();
    // Copied before error is moved into the handler below.
    const std::string description = error.message;
    WebSocket::Post([owner = std::move(owner_), error = std::move(error), description] {
      owner->DeliverError(error, description);
    });
  }

  std::shared_ptr<WebSocket> owner_;  // from Open until the last event is handed over
  const WebSocketUri uri_;
  const bool ping_;
  const int pingMs_;
  ssl::context tlsContext_{ssl::context::tls_client};
  tcp::resolver resolver_;
  std::unique_ptr<PlainStream> plain_;
  std::unique_ptr<TlsStream> tls_;
  asio::steady_timer deadline_;  // the connecting bound, then the grace for the peer's close
  asio::steady_timer pingTimer_;
  beast::flat_buffer buffer_;
  std::deque<std::pair<bool, Bytes>> queue_;  // front: the write in flight
  bool writing_ = false;
  // The I/O thread's own view of the state. WebSocket::open_ is a separate flag for the main
  // thread, so neither needs a lock.
  bool open_ = false;
  bool closing_ = false;
  bool finished_ = false;
  bool timedOut_ = false;
  bool pinging_ = false;
  // After our Close: the read and the close both end before the closed event.
  bool readEnded_ = false;
  bool closeEnded_ = false;
  std::uint16_t closeCode_ = kNoCloseFrame;
  std::string closeText_;
};

WebSocket::~WebSocket() = default;

void WebSocket::Open() {
  if (opened_) return;
  // Set before the URI is parsed, so a second Open stays without effect after a bad URI too.
  opened_ = true;
  NoteOpened();
  const std::optional<WebSocketUri> uri = WebSocketUri::Parse(uri_);
  if (!uri) {
    auto self = shared_from_this();
    // The failure is queued rather than delivered inside Open, so the caller never sees its
    // handlers run during the call. connection_ stays null, which makes Close do nothing.
    Post([self] {
      self->DeliverError(MakeError("invalid WebSocket URI", "open", {}), "invalid WebSocket URI");
    });
    return;
  }
  connection_ = std::make_shared<Connection>(shared_from_this(), *uri);
  // From here on the connection is touched only through handlers posted to the I/O context. Its
  // single thread runs them in posting order, so Start comes before any Send or Close.
  asio::post(Service::Ins().Io(), [c = connection_] { c->Start(); });
}

bool WebSocket::Send(std::span<const std::uint8_t> bytes) {
  if (!open_) return false;
  // The span may not outlive the call, so the bytes are copied. True means handed over, not sent:
  // a later Close discards messages still waiting behind the write in flight.
  asio::post(Service::Ins().Io(), [c = connection_, b = Bytes(bytes.begin(), bytes.end())]() mutable {
    c->Send(false, std::move(b));
  });
  return true;
}

bool WebSocket::Send(const std::string& text) {
  if (!open_) return false;
  asio::post(Service::Ins().Io(), [c = connection_, b = Bytes(text.begin(), text.end())]() mutable {
    c->Send(true, std::move(b));
  });
  return true;
}

void WebSocket::Close() {
  if (!connection_ || ended_) return;
  // Cleared at once, so that Send refuses from now on and does not wait for the closed event.
  open_ = false;
  asio::post(Service::Ins().Io(), [c = connection_] { c->Close(); });
}

}  // namespace engine
