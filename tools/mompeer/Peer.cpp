/*
 * Turns the byte stream of each accepted connection into protocol messages and answers them. A
 * read fills the connection's buffer, the extractor cuts it into packages, the joiner merges these
 * into a message, and OnMessage records it, wakes waiting callers and may queue a reply. Settings
 * and records are shared with callers under the mutex; the seeds and connections stay on the I/O
 * thread, reached by posting.
 */
#include "tools/mompeer/Peer.h"

#include <asio/post.hpp>

#include "net/mom/ByteReader.h"
#include "net/mom/CircularBuffer.h"
#include "net/mom/Extractor.h"
#include "net/mom/Joiner.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/Pattern.h"
#include "net/mom/Slicer.h"

namespace mompeer {

using mom::MessageBuilder;

// Held per connection because a package or message may be spread over several reads, and its
// unfinished part must not mix with another client's.
struct Peer::MomConnection : Connection {
  using Connection::Connection;
  mom::CircularBuffer buffer{4096};
  mom::Extractor extractor{4096};
  mom::Joiner joiner;
};

Peer::Peer(uint16_t port) : TcpPeer(port) { Run(); }

Peer::~Peer() { Stop(); }

std::shared_ptr<loopback::TcpPeer::Connection> Peer::MakeConnection() { return std::make_shared<MomConnection>(io_); }

void Peer::OnAccepted(const std::shared_ptr<Connection>& connection) {
  auto c = std::static_pointer_cast<MomConnection>(connection);
  Bytes welcome;
  {
    std::lock_guard lock(mutex_);
    welcome = welcome_;
  }
  if (!welcome.empty()) Write(c, *mom::Slicer::Encode(MessageBuilder::Push(welcome)));
  Receive(c);
}

void Peer::Receive(const std::shared_ptr<MomConnection>& c) {
  c->socket.async_read_some(asio::buffer(c->buffer.WritePtr(), c->buffer.WritableSize()),
                            [this, c](const std::error_code& error, size_t n) {
                              if (error) return Closed(c);
                              c->buffer.MoveByWrite(n);
                              int count = 0;
                              if (c->extractor.Process(c->buffer, count) == mom::PackerError::Failed) return Closed(c);
                              // One read can complete several packages, or none; a message is
                              // handed on just when the joiner reports Outcome::Message.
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

void Peer::OnMessage(const std::shared_ptr<MomConnection>& c, Bytes message) {
  bool answerRequests, answerPings;
  std::optional<std::pair<uint16_t, Bytes>> answer;
  Ms delay;
  {
    // Recording and copying the settings under one lock means a change made after a caller sees
    // the message cannot alter its reply.
    std::lock_guard lock(mutex_);
    received_.push_back({c->id, message});
    answerRequests = answerRequests_;
    answerPings = answerPings_;
    answer = answer_;
    delay = replyDelay_;
  }
  Changed();
  if (message.empty()) return;
  try {
    mom::ByteReader reader(message);
    auto pattern = static_cast<mom::Pattern>(reader.U8());
    if (pattern == mom::Pattern::Request && answerRequests) {
      uint16_t serial = reader.U16();
      auto data = reader.Rest();
      // A request with serial 7 and data AB gets Response(7, 0, AB), or the error and data given
      // to AnswerWith.
      Bytes reply = answer ? MessageBuilder::Response(serial, answer->first, answer->second)
                           : MessageBuilder::Response(serial, 0, data);
      // The delay sits in the write queue, so delays add up: with 100 ms, two requests arriving
      // together are answered after about 100 and 200 ms.
      Write(c, *mom::Slicer::Encode(reply), delay);
    } else if (pattern == mom::Pattern::Ping && answerPings) {
      Write(c, *mom::Slicer::Encode(MessageBuilder::Pong(reader.U8())), delay);
    }
  } catch (const std::out_of_range&) {
    // a short message is recorded and left unanswered
  }
}

void Peer::SendMessage(const Bytes& message) {
  auto framed = mom::Slicer::Encode(message);
  OnNewest([this, framed = *framed](const std::shared_ptr<Connection>& c) { Write(c, framed); });
}

void Peer::Push(Bytes data) { SendMessage(MessageBuilder::Push(data)); }

void Peer::Request(Bytes data) {
  // The seed belongs to the I/O thread, hence the extra post; it advances even when no connection
  // is open, and wraps from 65535 to 0.
  asio::post(io_, [this, data = std::move(data)] { SendMessage(MessageBuilder::Request(++serialSeed_, data)); });
}

void Peer::Ping() {
  asio::post(io_, [this] { SendMessage(MessageBuilder::Ping(++pingSeed_)); });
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

std::vector<Peer::Message> Peer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

size_t Peer::CountPattern(uint8_t pattern) const {
  std::lock_guard lock(mutex_);
  return CountPatternLocked(pattern);
}

// Separate from CountPattern because the predicate in WaitPattern already runs under the mutex,
// which cannot be locked twice.
size_t Peer::CountPatternLocked(uint8_t pattern) const {
  size_t n = 0;
  for (const auto& m : received_) n += !m.bytes.empty() && m.bytes[0] == pattern;
  return n;
}

// Counts over the whole record: after two matching messages, waiting for the next one takes a
// count of 3.
bool Peer::WaitPattern(uint8_t pattern, size_t count, Ms timeout) {
  return WaitUntil(timeout, [&] { return CountPatternLocked(pattern) >= count; });
}

}  // namespace mompeer
