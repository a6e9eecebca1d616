#pragma once
// A WebSocket connection to a ws:// or wss:// URI. Every socket of the process runs on one I/O
// thread of its own; what a socket reports (open, text, binary, closed, error and, right after
// each error, the error's description) is queued and handed to the main thread at the live
// engine's rebuild phase, so handlers run there and a handler added right after Create sees
// every event. An opened socket keeps itself alive until its last event has been delivered,
// whoever else still holds it. wss peers are always verified (engine::TlsTrust).
//
// Every method is main thread only, except Post.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// What went wrong, as a thrown exception would tell it: its message, and its full text (kind,
// message and where it came from).
struct WebSocketException {
  std::string message;
  std::string fullText;
};

class WebSocket : public std::enable_shared_from_this<WebSocket> {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using OpenHandler = std::function<void(WebSocket&)>;
  using TextHandler = std::function<void(WebSocket&, const std::string&)>;
  using BinaryHandler = std::function<void(WebSocket&, const Bytes&)>;
  using ClosedHandler = std::function<void(WebSocket&, std::uint16_t code, const std::string& reason)>;
  using ErrorHandler = std::function<void(WebSocket&, const std::optional<WebSocketException>&)>;
  using ErrorDescHandler = std::function<void(WebSocket&, const std::string&)>;

  // Received messages above this close the socket with an error event.
  static constexpr std::size_t kMaxMessageBytes = 16 * 1024 * 1024;
  // Connecting, the TLS and the WebSocket handshakes together; then the error event.
  static constexpr int kHandshakeTimeoutMs = 30000;

  // A socket for `uri`, not yet opened. A URI that cannot be used fails at Open, as an error event.
  static std::shared_ptr<WebSocket> Create(std::string uri);
  ~WebSocket();
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  const std::string& Uri() const { return uri_; }

  // Control pings of the socket itself, every `ms` milliseconds while open (off by default).
  void SetPing(bool on) { ping_ = on; }
  void SetPingFrequency(int ms) { pingFrequencyMs_ = ms; }
  bool Ping() const { return ping_; }
  int PingFrequency() const { return pingFrequencyMs_; }

  // Connects; a socket opens once (later calls do nothing).
  void Open();
  // Queued behind earlier sends, one write at a time; false (nothing sent) unless open.
  bool Send(std::span<const std::uint8_t> bytes);
  bool Send(const std::string& text);
  // Closes with the normal code; the closed event follows (or an error event, if the
  // connection fails meanwhile). Nothing happens before Open or after the last event.
  void Close();
  bool IsOpen() const { return open_; }
  // True once the last event (closed or error) has been delivered.
  bool Ended() const { return ended_; }

  // Handlers are added, never removed, and run in the order they were added.
  void OnOpen(OpenHandler h) { onOpen_.push_back(std::move(h)); }
  void OnText(TextHandler h) { onText_.push_back(std::move(h)); }
  void OnBinary(BinaryHandler h) { onBinary_.push_back(std::move(h)); }
  void OnClosed(ClosedHandler h) { onClosed_.push_back(std::move(h)); }
  void OnError(ErrorHandler h) { onError_.push_back(std::move(h)); }
  void OnErrorDesc(ErrorDescHandler h) { onErrorDesc_.push_back(std::move(h)); }

  // The text an error event stands for: "error!" without an exception, its full text when its
  // message is empty, else its message. Safe to call from any thread.
  static std::string ErrorText(const std::optional<WebSocketException>& error);

  // Runs `fn` on the main thread, in order with the sockets' events. Safe to call from any thread.
  static void Post(std::function<void()> fn);

  // Sockets opened and not yet past their last event. Main thread only.
  static int Live();

 private:
  class Connection;  // the I/O thread's side
  friend class Connection;
  explicit WebSocket(std::string uri);

  // Main thread: the events as the connection hands them over.
  void DeliverOpen();
  void DeliverText(const std::string& text);
  void DeliverBinary(const Bytes& bytes);
  void DeliverClosed(std::uint16_t code, const std::string& reason);
  void DeliverError(const std::optional<WebSocketException>& error, const std::string& description);
  void NoteOpened();  // counts the socket live and makes sure the hand-over is drained
  template <class List, class... Args>
  void Run(const List& handlers, const char* event, Args&&... args);

  const std::string uri_;
  bool ping_ = false;
  int pingFrequencyMs_ = 5000;
  bool opened_ = false;
  bool open_ = false;
  bool ended_ = false;
  std::shared_ptr<Connection> connection_;
  std::vector<OpenHandler> onOpen_;
  std::vector<TextHandler> onText_;
  std::vector<BinaryHandler> onBinary_;
  std::vector<ClosedHandler> onClosed_;
  std::vector<ErrorHandler> onError_;
  std::vector<ErrorDescHandler> onErrorDesc_;
};

}  // namespace engine
