/*
 * Runs a small message protocol over a web socket: requests and responses paired by serial,
 * pushes, subjects, pings, keep-alive and optional reconnecting. Socket events come in through a
 * Link, are checked against the current or closing socket, and then either feed Dispatch or end
 * the connection and answer what was pending. Outgoing messages pass through Send, which refuses
 * them unless the connection is open. Timers live on the loop thread and return through
 * engine::WebSocket::Post with a token, so a tick that was already on its way when its timer was
 * cancelled does nothing.
 */
#include "net/WebSocketClient.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/WebSocketUri.h"
#include "net/NetLoop.h"
#include "net/mom/ByteReader.h"
#include "net/mom/Logger.h"
#include "net/mom/Loop.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/Pattern.h"
#include "net/mom/Scheduler.h"
#include "net/mom/Slicer.h"
#include "startup/Util.h"

namespace io {

using hostcore::Util;
namespace ErrorCode = mom::ErrorCode;
using mom::MessageBuilder;

// Shared by one socket's handlers and holding the client strongly, so the client lives while its
// socket can still report. Emptying it silences all those handlers at once and breaks the
// ownership cycle between client and socket.
struct WebSocketClient::Link {
  std::shared_ptr<WebSocketClient> client;
};

// Kept apart from the client and shared with the loop jobs, so a job that runs after the client is
// gone still has valid memory.
struct WebSocketClient::Timers {
  std::unique_ptr<mom::Scheduler> scheduler;  // loop thread only: made, used and dropped there

  // Created on first use, because that use is inside a loop job and so on the right thread.
  mom::Scheduler& Get() {
    if (!scheduler) scheduler = std::make_unique<mom::Scheduler>(mom::Loop::Ins().TimerMgr());
    return *scheduler;
  }
};

namespace {

// Without a running loop nothing is scheduled: no ping, silent close or reconnect happens.
bool OnLoop(std::function<void()> job) {
  // The job is dropped here without running, and false tells the caller so.
  if (!NetLoop::Started() || NetLoop::Stopped()) return false;
  mom::Loop::Ins().Perform(std::move(job));
  return true;
}

}  // namespace

// Subscribe needs shared_from_this, which works only once a shared_ptr owns the client, so it
// cannot run in the constructor. The socket must not be null, and it is not opened here.
std::shared_ptr<WebSocketClient> WebSocketClient::Create(std::shared_ptr<engine::WebSocket> webSocket,
                                                         LauncherArgs args,
                                                         std::shared_ptr<WebSocketDispatcher> dispatcher) {
  std::shared_ptr<WebSocketClient> client(new WebSocketClient(std::move(args), std::move(dispatcher)));
  client->webSocket_ = std::move(webSocket);
  client->Subscribe(client->webSocket_);
  return client;
}

WebSocketClient::WebSocketClient(LauncherArgs args, std::shared_ptr<WebSocketDispatcher> dispatcher)
    : args_(std::move(args)),
      dispatcher_(dispatcher ? std::move(dispatcher) : std::make_shared<WebSocketDispatcher>()),
      timers_(std::make_shared<Timers>()) {}

// The job holds its own reference to the timers, so the scheduler is destroyed on the loop thread
// after this object has gone.
WebSocketClient::~WebSocketClient() {
  OnLoop([timers = timers_] { timers->scheduler.reset(); });
}

// Milliseconds on a steady clock, so changing the system time cannot trigger or delay a
// keep-alive. Only differences between two values are meaningful.
std::int64_t WebSocketClient::Now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - watch_).count();
}

std::string WebSocketClient::LogUri() const { return engine::WebSocketUri::ForLog(args_.ConnectionStr); }

// --- the socket's events -------------------------------------------------------------------

void WebSocketClient::Subscribe(const std::shared_ptr<engine::WebSocket>& socket) {
  // Each socket gets a fresh link, so a replaced socket can be cut off without touching its
  // successor. Handlers copy the pointer out of the link first, which keeps the client alive until
  // the handler returns.
  link_ = std::make_shared<Link>(Link{shared_from_this()});
  auto link = link_;
  socket->OnOpen([link](engine::WebSocket& s) {
    if (auto c = link->client) c->OnOpened(s);
  });
  socket->OnText([link](engine::WebSocket& s, const std::string& text) {
    if (auto c = link->client)
      c->OnMessage(s, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  });
  socket->OnBinary([link](engine::WebSocket& s, const Bytes& bytes) {
    if (auto c = link->client) c->OnMessage(s, bytes);
  });
  // The last event lets the client go, so a client nobody else holds ends with its socket.
  socket->OnClosed([link](engine::WebSocket& s, std::uint16_t, const std::string&) {
    // Close and error both take the client out of the link, so whichever comes first is the only
    // ending reported for this socket.
    if (auto c = std::exchange(link->client, nullptr)) c->OnClosed(s);
  });
  socket->OnError([link](engine::WebSocket& s, const std::optional<engine::WebSocketException>& error) {
    if (auto c = std::exchange(link->client, nullptr)) c->OnErrorEvent(s, error);
  });
}

// A socket handed to Close is no longer current, but its final event must still reach the
// dispatcher and may start a reconnect.
bool WebSocketClient::Reports(const engine::WebSocket& socket) const {
  return &socket == webSocket_.get() || &socket == closing_.get();
}

// Call this after Reports: it forgets the closing socket, which Reports would then no longer
// recognise.
void WebSocketClient::Ended(const engine::WebSocket& socket) {
  if (&socket == closing_.get()) {
    closing_.reset();
    closingLink_.reset();
  }
  if (&socket == webSocket_.get()) CancelKeepAlive();
}

void WebSocketClient::OnOpened(engine::WebSocket& socket) {
  if (&socket != webSocket_.get()) return;
  Util::Log(LogUri() + " connected!");
  // Cleared before the dispatcher is told, so its open handler can already send.
  closeFlag_ = 0;
  lastResponseTime_ = Now();  // the open counts as the last response
  Util::Log("KeepAliveInterval:" + std::to_string(args_.KeepAliveInterval) + "!");
  ScheduleKeepAlive();
  dispatcher_->OnOpen();
}

void WebSocketClient::OnMessage(engine::WebSocket& socket, std::span<const std::uint8_t> bytes) {
  // Data that still arrives on a closing socket is ignored.
  if (&socket == webSocket_.get()) Dispatch(bytes);
}

void WebSocketClient::OnClosed(engine::WebSocket& socket) {
  if (!Reports(socket)) return;
  Ended(socket);
  closeFlag_ = 1;
  AnswerPending();
  OnClose();
}

void WebSocketClient::OnErrorEvent(engine::WebSocket& socket, const std::optional<engine::WebSocketException>& error) {
  if (!Reports(socket)) return;
  Ended(socket);
  closeFlag_ = 1;
  AnswerPending();
  OnError(engine::WebSocket::ErrorText(error));
}

// The reason is the one recorded by Stop or KeepAlive; a close that came from the socket itself
// adds none.
void WebSocketClient::OnClose() {
  Util::Log(LogUri() + " closed by " + closeReason_ + "!");
  dispatcher_->OnClose(closeReason_);
  if (!stopped_ && args_.AutoReconnectEnabled) ScheduleReconnect();
}

// A stopped client has left the registry: a reconnect could never be stopped again.
void WebSocketClient::OnError(const std::string& message) {
  Util::Log(LogUri() + "is error,reason is " + message);
  dispatcher_->OnError(message);
  if (!stopped_ && args_.AutoReconnectEnabled) ScheduleReconnect();
}

// Pending callbacks hear of the close at the next hand-over, never from inside the caller's call.
void WebSocketClient::AnswerPending() {
  if (requests_.empty() && pings_.empty()) return;
  // Both maps are emptied before any callback runs, so a callback may start new requests or pings
  // without disturbing the loops.
  engine::WebSocket::Post([requests = std::exchange(requests_, {}), pings = std::exchange(pings_, {})] {
    for (auto& [serial, callback] : requests)
      if (callback) callback(mom::Result(ErrorCode::ClosedBeforeReply));
    for (auto& [serial, info] : pings)
      if (info.Callback) info.Callback(kNoLag);
  });
}

// --- receiving -----------------------------------------------------------------------------

bool WebSocketClient::Dispatch(std::span<const std::uint8_t> message) {
  // Any arrival counts as a sign of life, even one that fails to parse below.
  lastResponseTime_ = Now();
  try {
    // Layout: two length bytes, a byte that must be 1, the pattern byte, then the body. Push data
    // therefore starts at offset 4, request data at 6 after its serial, and response data at 8
    // after serial and error code.
    mom::ByteReader reader(message);
    reader.U16();  // the slice length is not used on this carriage
    if (reader.U8() != 1) return false;
    switch (static_cast<mom::Pattern>(reader.U8())) {
      case mom::Pattern::Push:
        dispatcher_->OnPush(reader.Rest());
        return true;
      case mom::Pattern::Request: {
        const std::uint16_t serial = reader.U16();
        OnRequest(serial, reader.Rest());
        return true;
      }
      case mom::Pattern::Response: {
        const std::uint16_t serial = reader.U16();
        const std::uint16_t err = reader.U16();
        OnResponse(serial, err, reader.Rest());
        return true;
      }
      case mom::Pattern::Ping:
        Pong(reader.U8());
        return true;
      case mom::Pattern::Pong: {
        const std::uint8_t serial = reader.U8();
        auto it = pings_.find(serial);
        if (it != pings_.end()) {
          // The entry leaves the map before its callback runs, so the callback may ping or
          // reconnect freely. A ping stored at 1200 and answered at 1250 reports a lag of 50.
          PingInfo info = std::move(it->second);
          pings_.erase(it);
          if (info.Callback) info.Callback(static_cast<std::int32_t>(Now() - info.PingTime));
        }
        // Counts down even when the serial is unknown, but never below zero: a late pong may
        // follow a reset of the counter.
        if (keepAliveCounter_ > 0) --keepAliveCounter_;
        return true;
      }
      default:
        return false;
    }
  } catch (const std::exception& e) {
    mom::Logger::Ins()->Exception("WebSocketClient.Dispatch", e);
    return false;
  }
}

// The handler may answer at once or keep the reply for later. The reply holds the client weakly,
// so a forgotten one does not keep it alive.
void WebSocketClient::OnRequest(std::uint16_t serial, std::span<const std::uint8_t> data) {
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<WebSocketClient> weak = shared_from_this();
  auto reply = [weak, serial, answered](mom::Result result) {
    // Only the first answer is sent; the flag is shared by all copies of the reply.
    if (std::exchange(*answered, true)) return;
    if (auto self = weak.lock()) self->Response(result.Err, serial, result.Data);
    if (result.Callback) result.Callback(result.CallbackData);
  };
  try {
    dispatcher_->OnRequest(data, reply);
  } catch (const std::exception& e) {
    // A handler that answered and then threw has already sent its response, so no error follows
    // it.
    if (!std::exchange(*answered, true)) Response(ErrorCode::HandlerError, serial, {});
    mom::Logger::Ins()->Exception("Pattern.Request", e);
  }
}

// An unknown serial is only logged; its request may already have been answered by a close. The
// data is copied because the span merely views the incoming message.
void WebSocketClient::OnResponse(std::uint16_t serial, std::uint16_t err, std::span<const std::uint8_t> data) {
  auto it = requests_.find(serial);
  if (it == requests_.end()) {
    mom::Logger::Ins()->Warn("{0} not exist in request pool", {std::to_string(serial)});
    return;
  }
  RequestCallback callback = std::move(it->second);
  requests_.erase(it);
  if (callback) callback(mom::Result(err, Bytes(data.begin(), data.end())));
}

// --- sending -------------------------------------------------------------------------------

bool WebSocketClient::Send(std::span<const std::uint8_t> message, SendCallback callback) {
  // The return value tells whether the socket took the message. The callback runs here only on a
  // refusal: not open, empty, or too long to slice.
  bool sent = false;
  if (closeFlag_ == 0 && webSocket_ && !message.empty()) {
    const std::optional<Bytes> frames = mom::Slicer::Encode(message);  // none above 255 slices
    sent = frames && webSocket_->Send(*frames);
  }
  if (!sent && callback) callback(false);
  return sent;
}

void WebSocketClient::Request(std::span<const std::uint8_t> data, RequestCallback callback) {
  if (data.empty()) {
    if (callback) callback(mom::Result(ErrorCode::EmptyRequest));
    return;
  }
  // Serials have 16 bits and start at 1 after Reconnect; 65535 is followed by 0. If the serial is
  // still pending after a full round, the new request is refused, since overwriting would lose the
  // older callback.
  const std::uint16_t serial = ++serialSeed_;
  if (requests_.contains(serial)) {
    if (callback) callback(mom::Result(ErrorCode::SerialPending));
    return;
  }
  // Stored before sending, so a response always finds its entry.
  requests_[serial] = std::move(callback);
  if (Send(MessageBuilder::Request(serial, data))) return;
  // A refused send gets no response, so the entry is withdrawn and the caller told at once.
  RequestCallback refused = std::move(requests_[serial]);
  requests_.erase(serial);
  if (refused) refused(mom::Result(ErrorCode::SendFailed));
}

void WebSocketClient::Push(std::span<const std::uint8_t> data, SendCallback callback) {
  Send(MessageBuilder::Push(data), std::move(callback));
}

void WebSocketClient::Sub(std::string_view subject) { Send(MessageBuilder::Sub(subject)); }

void WebSocketClient::Unsub(std::string_view subject) { Send(MessageBuilder::Unsub(subject)); }

void WebSocketClient::Pub(std::string_view subject, std::span<const std::uint8_t> data) {
  Send(MessageBuilder::Pub(subject, data));
}

void WebSocketClient::Response(std::uint16_t err, std::uint16_t serial, std::span<const std::uint8_t> data) {
  Send(MessageBuilder::Response(serial, err, data));
}

void WebSocketClient::Pong(std::uint8_t serial) { Send(MessageBuilder::Pong(serial)); }

void WebSocketClient::Ping(PingCallback callback) {
  // Ping serials have 8 bits, so the 256th ping after a reset gets 0 and the next one 1 again.
  const std::uint8_t serial = ++pingSerialSeed_;
  if (pings_.contains(serial)) {
    if (callback) callback(kNoLag);
    return;
  }
  pings_[serial] = PingInfo{Now(), std::move(callback)};
  // Counts pings without a pong; KeepAlive closes the connection when there are too many.
  ++keepAliveCounter_;
  if (Send(MessageBuilder::Ping(serial))) return;
  PingCallback refused = std::move(pings_[serial].Callback);
  pings_.erase(serial);
  if (refused) refused(kNoLag);
}

// --- lifecycle -----------------------------------------------------------------------------

void WebSocketClient::Close() {
  if (!webSocket_) return;
  webSocket_->Close();
  // The socket is parked, not dropped, so that its last event passes Reports; the dispatcher hears
  // of the close only then.
  closing_ = std::exchange(webSocket_, nullptr);
  closingLink_ = std::exchange(link_, nullptr);
  CancelKeepAlive();
  closeFlag_ = 1;
  AnswerPending();
}

void WebSocketClient::Stop() {
  if (stopped_) return;
  // Flag and reason are set before closing, because the closing event reads both. A reconnect
  // timer still running also sees the flag and does nothing.
  stopped_ = true;
  closeReason_ = "Stop";
  Close();
}

// Starts over with a new socket, also for a stopped client. The links may hold the last references
// to the client, so the caller must own it during this call, as the timer path does.
void WebSocketClient::Reconnect() {
  stopped_ = false;
  lastResponseTime_ = 0;
  serialSeed_ = 0;
  keepAliveCounter_ = 0;
  closeFlag_ = 1;
  pingSerialSeed_ = 0;
  // Serials restart at 1, so old entries must leave the maps before new requests can reuse their
  // numbers.
  AnswerPending();
  closeReason_.clear();
  // Disarms a reconnect that is already scheduled, which would otherwise tear down the new
  // connection.
  ++reconnectToken_;
  CancelKeepAlive();
  // The replaced sockets' late events would mark the new connection closed.
  for (auto* link : {&link_, &closingLink_})
    if (*link) (*link)->client.reset();
  if (webSocket_) webSocket_->Close();
  closing_.reset();
  closingLink_.reset();
  webSocket_ = engine::WebSocket::Create(args_.ConnectionStr);
  webSocket_->SetPing(false);
  // The handlers are in place before opening, so no event is missed.
  Subscribe(webSocket_);
  webSocket_->Open();
}

// --- timers --------------------------------------------------------------------------------

void WebSocketClient::KeepAlive(std::uint64_t token) {
  if (token != keepAliveToken_ || !webSocket_) return;
  // With a deadline of 3, three unanswered pings are tolerated and the fourth closes the
  // connection at the next tick. The ping below needs a silence longer than the interval: at 5000,
  // a silence of 3000 sends nothing and one of 8000 does.
  if (static_cast<std::int64_t>(keepAliveCounter_) > static_cast<std::int64_t>(args_.KeepAliveCountDeadLine)) {
    closeReason_ = "ClosedByRemotePeer";
    Close();
  } else if (ElapsedSinceLastResponse() > static_cast<std::int64_t>(args_.KeepAliveInterval)) {
    Ping(nullptr);
  }
}

void WebSocketClient::ScheduleKeepAlive() {
  // A new token makes ticks of any earlier schedule stale, even when an interval of 0 schedules
  // nothing.
  const std::uint64_t token = ++keepAliveToken_;
  const std::uint32_t interval = args_.KeepAliveInterval;
  if (interval == 0) return;  // a zero period would spin the wheel
  std::weak_ptr<WebSocketClient> weak = shared_from_this();
  // The job carries copies and a weak reference, so the loop thread never reads the client's
  // fields; each tick merely posts the check back.
  OnLoop([timers = timers_, weak, token, interval] {
    timers->Get().Invoke(
        kKeepAliveKey,
        [weak, token] {
          engine::WebSocket::Post([weak, token] {
            if (auto self = weak.lock()) self->KeepAlive(token);
          });
        },
        interval, interval);
  });
}

void WebSocketClient::CancelKeepAlive() {
  // Stopping the timer cannot recall a tick already posted, so the token is advanced to make
  // KeepAlive ignore it.
  ++keepAliveToken_;
  OnLoop([timers = timers_] { timers->Get().Stop(kKeepAliveKey); });
}

void WebSocketClient::ScheduleReconnect() {
  // Only the newest schedule counts: if token 4 is pending and 5 is issued, the timer for 4 fires
  // without effect.
  const std::uint64_t token = ++reconnectToken_;
  std::weak_ptr<WebSocketClient> weak = shared_from_this();
  OnLoop([timers = timers_, weak, token, delay = args_.ReconnectDelay] {
    timers->Get().Invoke(kReconnectKey, [weak, token] {
      engine::WebSocket::Post([weak, token] {
        if (auto self = weak.lock()) self->OnReconnectTimer(token);
      });
    }, delay);
  });
}

// Runs after the hand-over, so a Stop or a Reconnect made during the delay is seen here.
void WebSocketClient::OnReconnectTimer(std::uint64_t token) {
  if (token == reconnectToken_ && !stopped_) Reconnect();
}

}  // namespace io
