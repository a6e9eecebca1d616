#pragma once
// The message protocol over one WebSocket connection: the same patterns, serials and slices as
// over TCP, each message travelling as one binary WebSocket message; the peer's pings are
// answered, the connection is kept alive with pings of its own, closed when silent and made
// again after a fixed delay.
//
// Threads: every member is main thread only; the socket's events arrive there. The keep-alive
// and reconnect timers sit on the network loop thread's wheel and only while that loop runs:
// the client's scheduler is made, used and dropped on the loop thread, and its timers hold the
// client weakly and only hand `KeepAlive` or `Reconnect` back to the main thread.
//
// Every request and ping callback is called exactly once: with the reply, or with error 3 and
// 2147483647 when the connection closes or reconnects first (on the main thread, at the next
// hand-over), or at once when the request or ping is refused.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WebSocket.h"
#include "net/LauncherArgs.h"
#include "net/WebSocketDispatcher.h"
#include "net/mom/Result.h"

namespace io {

class WebSocketClient : public std::enable_shared_from_this<WebSocketClient> {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using RequestCallback = std::function<void(const mom::Result&)>;
  using SendCallback = std::function<void(bool)>;
  using PingCallback = std::function<void(std::int32_t)>;
  static constexpr std::int32_t kNoLag = 2147483647;

  // Takes over `webSocket`, already told to open by its creator, and subscribes to its events.
  static std::shared_ptr<WebSocketClient> Create(std::shared_ptr<engine::WebSocket> webSocket, LauncherArgs args,
                                                 std::shared_ptr<WebSocketDispatcher> dispatcher);
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  // Errors: 4 empty data, 5 serial still pending, 2 refused (not open, too large).
  void Request(std::span<const std::uint8_t> data, RequestCallback callback);
  // The callback hears only a refusal (false).
  void Push(std::span<const std::uint8_t> data, SendCallback callback = nullptr);
  void Sub(std::string_view subject);
  void Unsub(std::string_view subject);
  void Pub(std::string_view subject, std::span<const std::uint8_t> data);
  // The round trip in ms; 2147483647 when refused or when the serial is still pending.
  void Ping(PingCallback callback);

  // Closes for good: "Stop" reaches the dispatcher, no reconnect follows.
  void Stop();
  // Closes and drops the socket; its closed or error event still reports.
  void Close();
  // A new socket for the URI; the old one's late events are ignored.
  void Reconnect();

  // One received message: exactly one slice (flag 1), its 2-byte length unread. A message too
  // short for its fields is logged and dropped; nothing is thrown. Answers whether it was used.
  bool Dispatch(std::span<const std::uint8_t> message);
  // Sends one message as its slices in one binary WebSocket message; a refusal (not open,
  // empty, more than 255 slices) calls `callback` with false. Answers whether it was sent.
  bool Send(std::span<const std::uint8_t> message, SendCallback callback = nullptr);

  bool HasSocket() const { return webSocket_ != nullptr; }
  bool IsOpen() const { return closeFlag_ == 0; }
  bool Stopped() const { return stopped_; }
  std::int32_t KeepAliveCounter() const { return keepAliveCounter_; }
  std::int64_t ElapsedSinceLastResponse() const { return Now() - lastResponseTime_; }
  const std::string& CloseReason() const { return closeReason_; }
  const LauncherArgs& Args() const { return args_; }
  const std::shared_ptr<engine::WebSocket>& Socket() const { return webSocket_; }

  static constexpr const char* kKeepAliveKey = "keep-alive";
  static constexpr const char* kReconnectKey = "reconnect";

 private:
  struct Link;    // what a socket's handlers hold: the client, until the socket's last event
  struct Timers;  // the scheduler, loop thread only
  struct PingInfo {
    std::int64_t PingTime;
    PingCallback Callback;
  };

  WebSocketClient(LauncherArgs args, std::shared_ptr<WebSocketDispatcher> dispatcher);
  void Subscribe(const std::shared_ptr<engine::WebSocket>& socket);
  std::int64_t Now() const;
  std::string LogUri() const;

  void OnOpened(engine::WebSocket& socket);
  void OnMessage(engine::WebSocket& socket, std::span<const std::uint8_t> bytes);
  void OnClosed(engine::WebSocket& socket);
  void OnErrorEvent(engine::WebSocket& socket, const std::optional<engine::WebSocketException>& error);
  bool Reports(const engine::WebSocket& socket) const;
  void Ended(const engine::WebSocket& socket);
  void OnClose();
  void OnError(const std::string& message);
  void OnRequest(std::uint16_t serial, std::span<const std::uint8_t> data);
  void OnResponse(std::uint16_t serial, std::uint16_t err, std::span<const std::uint8_t> data);
  void Response(std::uint16_t err, std::uint16_t serial, std::span<const std::uint8_t> data);
  void Pong(std::uint8_t serial);
  void AnswerPending();

  void KeepAlive(std::uint64_t token);
  void ScheduleKeepAlive();
  void CancelKeepAlive();
  void ScheduleReconnect();
  void OnReconnectTimer(std::uint64_t token);

  const LauncherArgs args_;
  const std::shared_ptr<WebSocketDispatcher> dispatcher_;
  const std::chrono::steady_clock::time_point watch_ = std::chrono::steady_clock::now();
  const std::shared_ptr<Timers> timers_;

  std::uint16_t serialSeed_ = 0;
  std::map<std::uint16_t, RequestCallback> requests_;
  std::uint8_t pingSerialSeed_ = 0;
  std::map<std::uint8_t, PingInfo> pings_;
  int closeFlag_ = 1;
  std::int32_t keepAliveCounter_ = 0;
  std::int64_t lastResponseTime_ = 0;
  std::string closeReason_;
  bool stopped_ = false;
  std::shared_ptr<engine::WebSocket> webSocket_;
  std::shared_ptr<Link> link_;
  // The socket Close dropped: only its last event is still reported.
  std::shared_ptr<engine::WebSocket> closing_;
  std::shared_ptr<Link> closingLink_;
  // Timers handed back after their timer was replaced or cancelled carry an old token.
  std::uint64_t keepAliveToken_ = 0;
  std::uint64_t reconnectToken_ = 0;
};

}  // namespace io
