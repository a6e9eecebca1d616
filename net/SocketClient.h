#pragma once
// The older command socket (scripts: SocketClient): one TCP connection that sends command
// frames (see CommandFrames.h) and posts every received command, and the events below, to the
// main thread as "Socket" messages (client, code, payload) through MessageCenter.
//
// Threads: scripts call every method on the main thread. Connect, read, write and the connect
// watch run on the command socket's own I/O thread, started with the first attempt and stopped
// at exit; each attempt's socket, accumulator and send queue are touched only there. Every
// completion holds its client shared, so an open connection keeps its client alive.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/CommandFrames.h"
#include "script_host/MessageItem.h"
#include "script_runtime/LuaByteBuffer.h"

namespace hostcore {

// The event codes of "Socket" messages; any other code is a received command.
struct Protocal {
  static constexpr int Connect = -1;     // the attempt connected
  static constexpr int Exception = -2;   // a failed attempt or an error; the connection is closed
  static constexpr int Disconnect = -3;  // the peer closed the connection
};

class SocketClient : public std::enable_shared_from_this<SocketClient> {
 public:
  static constexpr int CMD_GAME_DATA = CommandFrames::CMD_GAME_DATA;
  static constexpr int CMD_VOICE_DATA = CommandFrames::CMD_VOICE_DATA;
  static constexpr int HEAD_BASE_LEN = CommandFrames::HEAD_BASE_LEN;
  static constexpr int MAX_READ = 8192;
  // Reads taken straight after a full one before the thread's other work gets a turn.
  static constexpr int kDirectReads = 16;

  // A client that becomes the current one (_SocketClient). Main thread only.
  static std::shared_ptr<SocketClient> New();
  static std::shared_ptr<SocketClient> GetSocketClient();
  static void SetSocketClient(std::shared_ptr<SocketClient> client);
  // How long an attempt may take before it fails with "Socket Connect Timeout." (10 s; tests
  // shorten it). Read when an attempt starts. Safe to call from any thread.
  static void SetConnectTimeout(std::chrono::milliseconds timeout);
  static std::chrono::milliseconds ConnectTimeout();

  SocketClient() = default;  // own it through a shared_ptr (New); ReConnect needs that
  ~SocketClient();
  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;

  // Stores the peer and calls ReConnect.
  void Connect(const std::string& address, int port);
  // Closes an open connection silently, then starts an attempt to iSocketAddress:iSocketPort;
  // the outcome arrives as -1 or -2.
  void ReConnect();
  // Ends the connection or the pending attempt; posts nothing, now or later.
  void Close();
  // Queues one frame; without a connection it is dropped silently.
  void Send(std::uint16_t command, const script::LuaByteBuffer& body, std::uint8_t targetType, std::int32_t serverId);
  void SendVoice(std::uint16_t command, const std::vector<std::uint8_t>& body, std::uint8_t targetType,
                 std::int32_t serverId);

  int iSocketPort = 0;         // main thread
  std::string iSocketAddress;  // main thread
  // -1 at creation and at each attempt, then 1 (connected) or 0 (failed) when the attempt
  // completes; close and errors leave it. Written on both threads, read by scripts.
  std::atomic<int> ConnectionStatus{-1};

 private:
  struct Attempt;
  struct EventOwner;
  struct ReadBlock;
  void SendFrame(std::vector<std::uint8_t> frame);
  // I/O thread only, from here on.
  void Begin(const std::shared_ptr<Attempt>& a);
  void OnConnect(const std::shared_ptr<Attempt>& a, const std::error_code& error);
  void Read(const std::shared_ptr<Attempt>& a);
  void OnRead(const std::shared_ptr<Attempt>& a, std::error_code error, std::size_t n);
  // Hands one read's commands to the main thread; false when the connection ended (reported).
  bool Consume(const std::shared_ptr<Attempt>& a, const std::error_code& error, std::size_t n);
  void WriteNext(const std::shared_ptr<Attempt>& a);
  // The error path: close, post the code, then log "SocketErrorCode: " and the text; an
  // attempt that is no longer the current one reports nothing.
  void Fail(const std::shared_ptr<Attempt>& a, int code, const std::string& text,
            std::optional<int> status = std::nullopt);
  // Post "Socket" (client, code, nil) for an event; callers hold lock_ and checked the attempt.
  // Commands are posted a read at a time from OnRead.
  void PostEvent(int code);
  // The array "Socket" handlers see: (client, code, payload as a byte buffer or nil).
  static ObjectArray Arguments(const std::shared_ptr<SocketClient>& client, const CodedMessage& m);
  static ObjectArray ExpandEvent(CodedMessage&& m);
  static ObjectArray ExpandCommand(CodedMessage&& m);

  // Guards attempt_, the writes of ConnectionStatus and every post of an attempt: a post
  // happens only while its attempt is current, so nothing arrives from a closed one.
  std::mutex lock_;
  std::shared_ptr<Attempt> attempt_;  // the current attempt, or null
};

}  // namespace hostcore
