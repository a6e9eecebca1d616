#include "tools/mompeer/Peer.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <deque>

#include "net/mom/ByteReader.h"
#include "net/mom/CircularBuffer.h"
#include "net/mom/Extractor.h"
#include "net/mom/Joiner.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/Pattern.h"
#include "net/mom/Slicer.h"

namespace mompeer {

using asio::ip::tcp;
using mom::MessageBuilder;

struct Peer::Connection {
  explicit Connection(asio::io_context& io) : socket(io), timer(io) {}
  int id = 0;
  tcp::socket socket;
  asio::steady_timer timer;
  mom::CircularBuffer buffer{4096};
  mom::Extractor extractor{4096};
  mom::Joiner joiner;
  std::deque<std::pair<Bytes, Ms>> writes;  // bytes and the pause before writing them
  bool writing = false;
  bool closed = false;
};

Peer::Peer(uint16_t port) : acceptor_(io_), port_(port) {
  OpenListener();  // before the thread starts, so the port is known
  port_ = acceptor_.local_endpoint().port();
  thread_ = std::thread([this] { io_.run(); });
}

Peer::~Peer() {
  asio::post(io_, [this] {
    std::error_code ignored;
    acceptor_.close(ignored);
    if (newest_) newest_->socket.close(ignored);
    io_.stop();
  });
  thread_.join();
}

void Peer::Listen() {
  asio::post(io_, [this] { OpenListener(); });
}

void Peer::OpenListener() {
  if (acceptor_.is_open()) return;
  tcp::endpoint at(asio::ip::address_v4::loopback(), port_);
  acceptor_.open(at.protocol());
  acceptor_.set_option(tcp::acceptor::reuse_address(true));
  acceptor_.bind(at);
  acceptor_.listen();
  Accept();
}

void Peer::StopListening() {
  asio::post(io_, [this] {
    std::error_code ignored;
    acceptor_.close(ignored);
  });
}

void Peer::Accept() {
  auto c = std::make_shared<Connection>(io_);
  acceptor_.async_accept(c->socket, [this, c](const std::error_code& error) {
    if (error) return;  // closed listener
    c->socket.set_option(tcp::no_delay(true));
    Bytes welcome;
    {
      std::lock_guard lock(mutex_);
      c->id = ++connections_;
      welcome = welcome_;
    }
    changed_.notify_all();
    newest_ = c;
    if (!welcome.empty()) Write(c, *mom::Slicer::Encode(MessageBuilder::Push(welcome)));
    Receive(c);
    Accept();
  });
}

void Peer::Receive(const std::shared_ptr<Connection>& c) {
  c->socket.async_read_some(asio::buffer(c->buffer.WritePtr(), c->buffer.WritableSize()),
                            [this, c](const std::error_code& error, size_t n) {
                              if (error) return Closed(c);
                              c->buffer.MoveByWrite(n);
                              int count = 0;
                              if (c->extractor.Process(c->buffer, count) == mom::PackerError::Failed) return Closed(c);
                              while (!c->extractor.Packages.empty()) {
                                Bytes message;
                                auto body = std::move(c->extractor.Packages.front());
                                c->extractor.Packages.pop_front();
                                if (c->joiner.Add(std::move(body), message) == mom::Joiner::Outcome::Message)
                                  OnMessage(c, std::move(message));
                              }
                              Receive(c);
                            });
}

void Peer::Closed(const std::shared_ptr<Connection>& c) {
  if (c->closed) return;
  c->closed = true;
  std::error_code ignored;
  c->socket.close(ignored);
  {
    std::lock_guard lock(mutex_);
    ++disconnections_;
  }
  changed_.notify_all();
}

void Peer::OnMessage(const std::shared_ptr<Connection>& c, Bytes message) {
  bool answerRequests, answerPings;
  std::optional<std::pair<uint16_t, Bytes>> answer;
  Ms delay;
  {
    std::lock_guard lock(mutex_);
    received_.push_back({c->id, message});
    answerRequests = answerRequests_;
    answerPings = answerPings_;
    answer = answer_;
    delay = replyDelay_;
  }
  changed_.notify_all();
  if (message.empty()) return;
  try {
    mom::ByteReader reader(message);
    auto pattern = static_cast<mom::Pattern>(reader.U8());
    if (pattern == mom::Pattern::Request && answerRequests) {
      uint16_t serial = reader.U16();
      auto data = reader.Rest();
      Bytes reply = answer ? MessageBuilder::Response(serial, answer->first, answer->second)
                           : MessageBuilder::Response(serial, 0, data);
      Write(c, *mom::Slicer::Encode(reply), delay);
    } else if (pattern == mom::Pattern::Ping && answerPings) {
      Write(c, *mom::Slicer::Encode(MessageBuilder::Pong(reader.U8())), delay);
    }
  } catch (const std::out_of_range&) {
    // a short message is recorded and left unanswered
  }
}

void Peer::Write(const std::shared_ptr<Connection>& c, Bytes bytes, Ms delay) {
  if (c->closed) return;
  c->writes.emplace_back(std::move(bytes), delay);
  if (!c->writing) WriteNext(c);
}

void Peer::WriteNext(const std::shared_ptr<Connection>& c) {
  if (c->writes.empty() || c->closed) {
    c->writing = false;
    return;
  }
  c->writing = true;
  auto write = [this, c] {
    asio::async_write(c->socket, asio::buffer(c->writes.front().first), [this, c](const std::error_code& error, size_t) {
      c->writes.pop_front();
      if (error) return Closed(c);
      WriteNext(c);
    });
  };
  Ms delay = c->writes.front().second;
  if (delay.count() <= 0) return write();
  c->timer.expires_after(delay);
  c->timer.async_wait([write](const std::error_code&) { write(); });
}

void Peer::OnNewest(std::function<void(const std::shared_ptr<Connection>&)> action) {
  asio::post(io_, [this, action = std::move(action)] {
    if (newest_ && !newest_->closed) action(newest_);
  });
}

void Peer::SendMessage(const Bytes& message) {
  auto framed = mom::Slicer::Encode(message);
  OnNewest([this, framed = *framed](const std::shared_ptr<Connection>& c) { Write(c, framed); });
}

void Peer::Push(Bytes data) { SendMessage(MessageBuilder::Push(data)); }

void Peer::Request(Bytes data) {
  asio::post(io_, [this, data = std::move(data)] { SendMessage(MessageBuilder::Request(++serialSeed_, data)); });
}

void Peer::Ping() {
  asio::post(io_, [this] { SendMessage(MessageBuilder::Ping(++pingSeed_)); });
}

void Peer::SendRaw(Bytes bytes, size_t chunk, Ms gap) {
  OnNewest([this, bytes = std::move(bytes), chunk, gap](const std::shared_ptr<Connection>& c) {
    if (chunk == 0) return Write(c, bytes);
    for (size_t at = 0; at < bytes.size(); at += chunk) {
      size_t n = std::min(chunk, bytes.size() - at);
      Write(c, Bytes(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(at + n)),
            at == 0 ? Ms(0) : gap);
    }
  });
}

void Peer::Fin() {
  OnNewest([](const std::shared_ptr<Connection>& c) {
    std::error_code ignored;
    c->socket.shutdown(tcp::socket::shutdown_send, ignored);
  });
}

void Peer::Reset() {
  OnNewest([this](const std::shared_ptr<Connection>& c) {
    std::error_code ignored;
    c->socket.set_option(asio::socket_base::linger(true, 0), ignored);
    Closed(c);
  });
}

void Peer::AnswerRequests(bool on) {
  std::lock_guard lock(mutex_);
  answerRequests_ = on;
}

void Peer::AnswerWith(uint16_t error, Bytes data) {
  std::lock_guard lock(mutex_);
  answer_ = std::make_pair(error, std::move(data));
}

void Peer::AnswerPings(bool on) {
  std::lock_guard lock(mutex_);
  answerPings_ = on;
}

void Peer::ReplyDelay(Ms delay) {
  std::lock_guard lock(mutex_);
  replyDelay_ = delay;
}

void Peer::Welcome(Bytes push) {
  std::lock_guard lock(mutex_);
  welcome_ = std::move(push);
}

int Peer::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

int Peer::Disconnections() const {
  std::lock_guard lock(mutex_);
  return disconnections_;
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
  for (const auto& m : received_) n += !m.bytes.empty() && m.bytes[0] == pattern;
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

bool Peer::WaitPattern(uint8_t pattern, size_t count, Ms timeout) {
  return WaitUntil(timeout, [&] { return CountPatternLocked(pattern) >= count; });
}

}  // namespace mompeer
