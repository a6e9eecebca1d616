/*
 * Serves WebSocket clients from one I/O thread held by Impl, while Peer keeps the settings, counts
 * and received messages under its mutex. An accepted socket goes through TLS when a certificate
 * was given, then the WebSocket handshake, then a loop in which Read takes a whole message, Record
 * joins and stores it and may build a reply, and Write queues that reply. Public calls change
 * settings under the lock or post jobs to the I/O thread. Teardown must join that thread while
 * Peer's state still exists.
 */
#include "tools/wspeer/Peer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <future>

#include "net/mom/ByteReader.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/Pattern.h"
#include "net/mom/Slicer.h"

namespace wspeer {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace wsock = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
using mom::MessageBuilder;
using PlainStream = wsock::stream<beast::tcp_stream>;
using TlsStream = wsock::stream<beast::ssl_stream<beast::tcp_stream>>;

Peer::Bytes Sliced(const Peer::Bytes& message) { return *mom::Slicer::Encode(message); }

}  // namespace

class Peer::Impl {
 public:
  // One of plain and tls is set once the socket is accepted, and With hands a generic lambda
  // whichever it is, so the later steps are written once for both.
  struct Connection : std::enable_shared_from_this<Connection> {
    int id = 0;
    std::unique_ptr<PlainStream> plain;
    std::unique_ptr<TlsStream> tls;
    beast::flat_buffer buffer;
    std::deque<std::pair<bool, Bytes>> writes;
    bool writing = false;
    bool closed = false;
    template <class F>
    void With(F&& f) {
      if (tls) {
        f(*tls);
      } else {
        f(*plain);
      }
    }
    tcp::socket& Socket() {
      return tls ? beast::get_lowest_layer(*tls).socket() : beast::get_lowest_layer(*plain).socket();
    }
  };

  // The TLS context is filled before the listener opens because Accept chooses plain or TLS by
  // whether it exists. The accept started here has no handler run until the thread starts.
  Impl(Peer& peer, const std::optional<Tls>& tls, uint16_t port) : peer_(peer), acceptor_(io_), port_(port) {
    if (tls) {
      tlsContext_ = std::make_unique<ssl::context>(ssl::context::tls_server);
      tlsContext_->use_certificate_chain(asio::buffer(tls->certPem));
      tlsContext_->use_private_key(asio::buffer(tls->keyPem), ssl::context::pem);
    }
    OpenListener();  // before the thread starts, so the port is known
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { io_.run(); });
  }

  // Sockets are closed on their own thread; stop is then needed because the work guard would keep
  // run() going, and the join ensures no handler is running when the members go.
  ~Impl() {
    asio::post(io_, [this] {
      error_code ignored;
      acceptor_.close(ignored);
      for (auto& weak : all_)
        if (auto c = weak.lock()) c->Socket().close(ignored);
      io_.stop();
    });
    thread_.join();
  }

  uint16_t Port() const { return port_; }

  void Post(std::function<void()> fn) { asio::post(io_, std::move(fn)); }

  // Both return once the listener has changed, so a connect right after sees the change.
  void Listen() {
    OnThread([this] { OpenListener(); });
  }
  void StopListening() {
    OnThread([this] {
      error_code ignored;
      acceptor_.close(ignored);
    });
  }
  void OnThread(std::function<void()> fn) {
    std::promise<void> done;
    Post([&] {
      fn();
      done.set_value();
    });
    done.get_future().wait();
  }

  // I/O thread.
  void OnNewest(std::function<void(const std::shared_ptr<Connection>&)> action) {
    // The newest connection is looked up when the job runs, so one accepted in between is the one
    // acted on; without an open one the action is dropped.
    Post([this, action = std::move(action)] {
      if (newest_ && !newest_->closed) action(newest_);
    });
  }

  void Write(const std::shared_ptr<Connection>& c, bool text, Bytes bytes) {
    if (c->closed) return;
    c->writes.emplace_back(text, std::move(bytes));
    if (!c->writing) WriteNext(c);
  }

  // Goes past the write queue, so messages waiting there may never leave. The handler is empty
  // because a pending read ends with an error and does the bookkeeping.
  void CloseWith(const std::shared_ptr<Connection>& c, uint16_t code, std::string reason) {
    wsock::close_reason why;
    why.code = code;
    why.reason = reason;
    c->With([&](auto& s) { s.async_close(why, [c](const error_code&) {}); });
  }

  // Linger 0 makes the close a reset. The connection is not marked closed here: its read fails and
  // Closed then counts it, which waits for the resume if reading is held back.
  void Drop(const std::shared_ptr<Connection>& c) {
    error_code ignored;
    c->Socket().set_option(tcp::socket::linger(true, 0), ignored);
    c->Socket().close(ignored);
  }

  // Paused, the read is held back until switched off: the client's writes then back up.
  void Pause(bool on) {
    Post([this, on] {
      // Switched off before the loop below, or Read would put each connection back into held_
      // while it is being walked.
      paused_ = on;
      if (on) return;
      for (auto& weak : held_)
        if (auto c = weak.lock()) Read(c);
      held_.clear();
    });
  }

 private:
  void OpenListener() {
    // Returning early also keeps a repeated Listen from starting a second accept chain.
    if (acceptor_.is_open()) return;
    tcp::endpoint at(asio::ip::address_v4::loopback(), port_);
    acceptor_.open(at.protocol());
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(at);
    acceptor_.listen();
    Accept();
  }

  void Accept() {
    acceptor_.async_accept([this](const error_code& ec, tcp::socket socket) {
      if (ec) return;  // the listener was closed
      auto c = std::make_shared<Connection>();
      if (tlsContext_) {
        c->tls = std::make_unique<TlsStream>(std::move(socket), *tlsContext_);
        c->tls->next_layer().async_handshake(ssl::stream_base::server, [this, c](const error_code& ec) {
          if (ec) return;  // the client refused our certificate
          Handshake(c);
        });
      } else {
        c->plain = std::make_unique<PlainStream>(std::move(socket));
        Handshake(c);
      }
      Accept();
    });
  }

  void Handshake(const std::shared_ptr<Connection>& c) {
    c->With([&](auto& s) {
      s.read_message_max(64 * 1024 * 1024);
      // Beast answers pings itself and runs this callback during reads, so the count stands still
      // while reading is held back.
      s.control_callback([this](wsock::frame_type kind, beast::string_view) {
        if (kind == wsock::frame_type::ping) peer_.Changed([this] { ++peer_.controlPings_; });
      });
      // Connections are counted after this handshake, so a client that fails earlier shows up in
      // neither count.
      s.async_accept([this, c](const error_code& ec) {
        if (ec) return;
        Bytes welcome;
        // Waiters can wake before newest_ is set, but jobs they post run after this handler and
        // find it.
        peer_.Changed([&] {
          c->id = ++peer_.connections_;
          welcome = peer_.welcome_;
        });
        newest_ = c;
        all_.push_back(c);
        if (!welcome.empty()) Write(c, false, Sliced(MessageBuilder::Push(welcome)));
        Read(c);
      });
    });
  }

  void Read(const std::shared_ptr<Connection>& c) {
    if (paused_) {
      held_.push_back(c);
      return;
    }
    c->With([&](auto& s) {
      s.async_read(c->buffer, [this, c](const error_code& ec, std::size_t) {
        if (ec) return Closed(c);
        bool text = false;
        // Must be asked before the next read begins, as it describes the latest message.
        c->With([&](auto& st) { text = st.got_text(); });
        const auto data = c->buffer.cdata();
        const auto* first = static_cast<const uint8_t*>(data.data());
        Bytes raw(first, first + data.size());
        // Emptied after the copy; otherwise the next message would be appended to this one.
        c->buffer.consume(c->buffer.size());
        std::optional<Bytes> reply;
        peer_.Record(c->id, text, std::move(raw), reply);
        if (reply) Write(c, false, Sliced(*reply));
        Read(c);
      });
    });
  }

  void WriteNext(const std::shared_ptr<Connection>& c) {
    if (c->writes.empty() || c->closed) {
      c->writing = false;
      return;
    }
    c->writing = true;
    c->With([&](auto& s) {
      // Set for each message because text or binary is a setting of the stream, and raw text may
      // be queued among binary messages.
      s.text(c->writes.front().first);
      s.async_write(asio::buffer(c->writes.front().second), [this, c](const error_code& ec, std::size_t) {
        if (!c->writes.empty()) c->writes.pop_front();
        // A failed write leaves counting the disconnection to the read side, and clears the flag
        // so a later Write can try again.
        if (ec) {
          c->writing = false;
          return;
        }
        WriteNext(c);
      });
    });
  }

  void Closed(const std::shared_ptr<Connection>& c) {
    if (c->closed) return;
    c->closed = true;
    error_code ignored;
    c->Socket().close(ignored);
    peer_.Changed([this] { ++peer_.disconnections_; });
  }

  Peer& peer_;
  asio::io_context io_{1};
  // Keeps the thread running while nothing is pending (no listener, no connection).
  asio::executor_work_guard<asio::io_context::executor_type> work_{asio::make_work_guard(io_)};
  std::unique_ptr<ssl::context> tlsContext_;
  tcp::acceptor acceptor_;  // I/O thread only (after construction)
  uint16_t port_ = 0;
  std::shared_ptr<Connection> newest_;          // I/O thread only
  std::vector<std::weak_ptr<Connection>> all_;  // I/O thread only
  std::vector<std::weak_ptr<Connection>> held_;  // I/O thread only: reads held back
  bool paused_ = false;                          // I/O thread only
  std::thread thread_;
};

// Impl is made in the body, after the mutex and records exist, since its thread may use them at
// once.
Peer::Peer(std::optional<Tls> tls, uint16_t port) : secure_(tls.has_value()) {
  impl_ = std::make_unique<Impl>(*this, tls, port);
  port_ = impl_->Port();
}

// Explicit because impl_ is declared before the mutex and records and would otherwise be destroyed
// after them, with the thread still running.
Peer::~Peer() { impl_.reset(); }

std::string Peer::Uri() const {
  return std::string(secure_ ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

// The change must not take the mutex itself; notifying after the release lets a woken waiter lock
// at once.
void Peer::Changed(const std::function<void()>& change) {
  {
    std::lock_guard lock(mutex_);
    change();
  }
  changed_.notify_all();
}

// A slice is a two-byte length, low byte first, then a flag and the payload; the length counts the
// flag. So 3 0 0 A B followed by 2 0 1 C joins to ABC. A slice flagged 1 must end exactly where
// the input ends: empty input or trailing bytes give false, and joined may then hold a part.
bool Peer::Join(const Bytes& raw, Bytes& joined) {
  joined.clear();
  size_t at = 0;
  bool last = false;
  while (at < raw.size() && !last) {
    if (raw.size() - at < 3) return false;
    const size_t length = raw[at] | (raw[at + 1] << 8);
    const uint8_t flag = raw[at + 2];
    // A zero length has no room for the flag; the bytes 5 0 1 X claim 5 where 2 remain.
    if (length == 0 || raw.size() - at - 2 < length) return false;
    joined.insert(joined.end(), raw.begin() + static_cast<long>(at + 3), raw.begin() + static_cast<long>(at + 2 + length));
    at += 2 + length;
    last = flag == 1;
  }
  return last && at == raw.size();
}

void Peer::Record(int connection, bool text, Bytes raw, std::optional<Bytes>& reply) {
  Message m{connection, text, std::move(raw), {}, false};
  m.wellFormed = Join(m.raw, m.joined);
  bool answerRequests, answerPings;
  std::optional<std::pair<uint16_t, Bytes>> answer;
  Changed([&] {
    answerRequests = answerRequests_;
    answerPings = answerPings_;
    answer = answer_;
    // Without its bytes an entry still counts for WaitMessages, but CountPattern cannot see it.
    // The local m stays whole for the reply below.
    received_.push_back(keepBytes_ ? m : Message{m.connection, m.text, {}, {}, m.wellFormed});
  });
  if (!m.wellFormed || m.joined.empty()) return;
  try {
    mom::ByteReader reader(m.joined);
    const auto pattern = static_cast<mom::Pattern>(reader.U8());
    if (pattern == mom::Pattern::Request && answerRequests) {
      const uint16_t serial = reader.U16();
      const auto data = reader.Rest();
      reply = answer ? MessageBuilder::Response(serial, answer->first, answer->second)
                     : MessageBuilder::Response(serial, 0, data);
    } else if (pattern == mom::Pattern::Ping && answerPings) {
      reply = MessageBuilder::Pong(reader.U8());
    }
  } catch (const std::out_of_range&) {
    // a short message is recorded and left unanswered
  }
}

void Peer::AnswerRequests(bool on) {
  Changed([&] { answerRequests_ = on; });
}
void Peer::AnswerWith(uint16_t error, Bytes data) {
  Changed([&] { answer_ = std::make_pair(error, std::move(data)); });
}
void Peer::AnswerPings(bool on) {
  Changed([&] { answerPings_ = on; });
}
void Peer::KeepBytes(bool on) {
  Changed([&] { keepBytes_ = on; });
}
void Peer::Welcome(Bytes push) {
  Changed([&] { welcome_ = std::move(push); });
}

void Peer::Push(Bytes data) { SendRaw(Sliced(MessageBuilder::Push(data))); }

// The serial is taken inside the posted job, so it advances only when an open connection gets the
// request; the first is 1.
void Peer::Request(Bytes data) {
  impl_->OnNewest([this, data = std::move(data)](const auto& c) {
    impl_->Write(c, false, Sliced(MessageBuilder::Request(++serialSeed_, data)));
  });
}

// Sends the protocol's own ping as a binary message, not a WebSocket ping frame.
void Peer::Ping() {
  impl_->OnNewest([this](const auto& c) { impl_->Write(c, false, Sliced(MessageBuilder::Ping(++pingSeed_))); });
}

void Peer::SendRaw(Bytes bytes, bool text) {
  impl_->OnNewest([this, text, bytes = std::move(bytes)](const auto& c) { impl_->Write(c, text, bytes); });
}

void Peer::CloseWith(uint16_t code, std::string reason) {
  impl_->OnNewest([this, code, reason = std::move(reason)](const auto& c) { impl_->CloseWith(c, code, reason); });
}

void Peer::Drop() {
  impl_->OnNewest([this](const auto& c) { impl_->Drop(c); });
}

void Peer::PauseReading(bool on) { impl_->Pause(on); }

void Peer::StopListening() { impl_->StopListening(); }
void Peer::Listen() { impl_->Listen(); }

int Peer::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}
int Peer::Disconnections() const {
  std::lock_guard lock(mutex_);
  return disconnections_;
}
int Peer::ControlPings() const {
  std::lock_guard lock(mutex_);
  return controlPings_;
}
std::vector<Peer::Message> Peer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

size_t Peer::CountPattern(uint8_t pattern) const {
  std::lock_guard lock(mutex_);
  return CountPatternLocked(pattern);
}

size_t Peer::CountPatternLocked(uint8_t pattern) const {
  size_t n = 0;
  for (const auto& m : received_)
    if (m.wellFormed && !m.joined.empty() && m.joined[0] == pattern) ++n;
  return n;
}

template <typename Pred>
bool Peer::WaitUntil(Ms timeout, Pred pred) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, pred);
}

bool Peer::WaitConnections(int count, Ms timeout) {
  return WaitUntil(timeout, [&] { return connections_ >= count; });
}
bool Peer::WaitDisconnections(int count, Ms timeout) {
  return WaitUntil(timeout, [&] { return disconnections_ >= count; });
}
// Counts malformed and text messages too.
bool Peer::WaitMessages(size_t count, Ms timeout) {
  return WaitUntil(timeout, [&] { return received_.size() >= count; });
}
bool Peer::WaitControlPings(int count, Ms timeout) {
  return WaitUntil(timeout, [&] { return controlPings_ >= count; });
}
bool Peer::WaitPattern(uint8_t pattern, size_t count, Ms timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return CountPatternLocked(pattern) >= count; });
}

}  // namespace wspeer
