#pragma once
#include <sys/uio.h>

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/mom/CircularBuffer.h"
#include "net/mom/Extractor.h"
#include "net/mom/IDispatcher.h"
#include "net/mom/Joiner.h"
#include "net/mom/Result.h"
#include "net/mom/SessionCloseReason.h"
#include "net/mom/Slicer.h"

namespace mom {

class Loop;

// One framed TCP connection: sends messages as frames, joins received frames, dispatches
// each message by its pattern, matches responses and pongs to their callers, closes once.
//
// Threads: the loop thread runs every public call except Close, every callback and every
// socket completion (the socket lives on the loop's own context). Completions hold shared
// ownership, so the session lives until the last of them has run.
class Session : public std::enable_shared_from_this<Session> {
 public:
  using SendCallback = std::function<void(bool)>;
  using RequestCallback = std::function<void(const Result&)>;
  using PingCallback = std::function<void(int32_t)>;
  using Bytes = std::vector<uint8_t>;
  static constexpr int32_t kNoLag = 2147483647;  // a ping that got no pong

  static std::shared_ptr<Session> Create(Loop& loop, asio::ip::tcp::socket socket, uint16_t id,
                                         std::shared_ptr<IDispatcher> dispatcher);
  ~Session();

  // Marks the session open, posts the first receive, then calls OnOpen. Loop thread only.
  void Start();
  // Only the first call acts; OnClose follows on the loop thread. Safe to call from any thread.
  void Close(SessionCloseReason reason);

  // Loop thread only. Every callback is called exactly once, on the loop thread.
  void Request(std::span<const uint8_t> data, RequestCallback callback);
  void Push(std::span<const uint8_t> data, SendCallback callback = nullptr);
  void Response(uint16_t error, uint16_t serial, std::span<const uint8_t> data, SendCallback callback = nullptr);
  void Ping(PingCallback callback = nullptr);
  void Pong(uint8_t serial);
  void Sub(std::string_view subject);
  void Send(Bytes message, SendCallback callback);

  // Safe to call from any thread.
  bool IsClosed() const { return closeFlag_.load() != 0; }
  uint16_t Id() const { return id_; }
  std::string Name() const { return "Session:" + std::to_string(id_); }
  // Loop thread only.
  int32_t KeepAliveCounter() const { return keepAliveCounter_; }
  int64_t ElapsedSinceLastResponse() const { return ClockMs() - lastResponseTime_; }

 private:
  struct PingInfo {
    int64_t PingTime;
    PingCallback Callback;
  };
  struct Outgoing {
    Bytes message;
    std::vector<Slicer::Frame> frames;
    SendCallback callback;
    size_t sent = 0;  // bytes of the frames already written
  };

  Session(Loop& loop, asio::ip::tcp::socket socket, uint16_t id, std::shared_ptr<IDispatcher> dispatcher);
  int64_t ClockMs() const;

  // Loop thread, like everything below.
  void PostReceive();
  void OnReceived(const std::error_code& error, size_t bytes);
  void WriteFront();
  void OnWritten(const std::error_code& error);
  void CloseSocket(SessionCloseReason reason);
  bool DispatchInPlace();
  void DispatchFrames();
  void DispatchFrame(Bytes&& body);
  void Dispatch(std::span<const uint8_t> message);
  void DispatchLogged(std::span<const uint8_t> message);  // a fault inside is logged only
  void OnRequest(uint16_t serial, std::span<const uint8_t> data);
  void OnResponse(uint16_t serial, uint16_t error, std::span<const uint8_t> data);
  void OnPong(uint8_t serial);
  void AnswerPending();
  void Report(SendCallback callback, bool ok);
  bool TrySendNow(Outgoing& out);
  template <bool kReportSuccess, typename Build, typename MakeCallback>
  void SendMessage(std::span<const uint8_t> head, std::span<const uint8_t> data, Build&& build,
                   MakeCallback&& makeCallback);
  bool TrySendGathered(std::span<const uint8_t> head, std::span<const uint8_t> data, size_t& sent);
  bool WriteNow(const ::iovec* iov, size_t count, size_t total, size_t& sent);
  void AddRequest(uint16_t serial, RequestCallback callback);

  Loop& loop_;
  const uint16_t id_;
  std::shared_ptr<IDispatcher> dispatcher_;
  const std::chrono::steady_clock::time_point watch_ = std::chrono::steady_clock::now();
  std::atomic<int32_t> closeFlag_{1};  // 1 closed, 0 open; changed only atomically

  // A read is cut into frames and dispatched where it completes, and only then is the next read
  // posted: nothing waits between the socket and the dispatcher.
  static constexpr int kReadsPerCompletion = 16;  // at most 64 KiB read and dispatched at once
  asio::ip::tcp::socket socket_;
  CircularBuffer receiveBuffer_{4096};
  Extractor extractor_{4096};

  using RequestMap = std::map<uint16_t, RequestCallback>;
  RequestMap requests_;
  // Nodes of answered requests, reused by the next ones: a request costs no allocation here.
  static constexpr size_t kSpareRequestNodes = 8;
  std::vector<RequestMap::node_type> spareRequests_;
  // The answer handed to a request's callback, its data's storage kept from reply to reply.
  Result reply_;
  bool replyInUse_ = false;
  std::map<uint8_t, PingInfo> pings_;
  Joiner joiner_;
  int64_t lastResponseTime_ = 0;
  uint16_t serialSeed_ = 0;
  uint8_t pingSerialSeed_ = 0;
  int32_t keepAliveCounter_ = 0;

  // A send is written at once when nothing is queued, else queued behind the one asynchronous
  // write in flight; so frames of two messages never mix.
  std::deque<Outgoing> sendQueue_;
  bool writing_ = false;     // an asynchronous write is in flight
  bool socketOpen_ = true;   // the descriptor may be written
};

}  // namespace mom
