#pragma once
#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "net/mom/IDispatcher.h"
#include "net/mom/Scheduler.h"
#include "net/mom/Session.h"

namespace mom {

class Loop;
class InternalDispatcher;

// The TCP client of the message protocol: resolves, connects, wraps the connection in a
// Session, keeps it alive with pings and reconnects after a fixed delay.
//
// Every state change runs on the loop thread; Start, Stop and Reconnect hand themselves over.
// Connect and resolve completions carry the attempt's generation and are ignored once the
// client has stopped or started again, so no connection outlives Stop.
class Client : public std::enable_shared_from_this<Client> {
 public:
  struct Config {
    std::string Host;
    int32_t Port = 0;
    uint32_t ReconnectDelay = 2000;
    uint32_t KeepAliveInterval = 10000;
    uint32_t KeepAliveCountDeadLine = 5;
    bool AutoReconnectEnabled = true;
    std::shared_ptr<IDispatcher> Dispatcher;  // none: a DefaultDispatcher
  };

  // Safe to call from any thread.
  static std::shared_ptr<Client> Create(Config config, Loop& loop);
  static std::shared_ptr<Client> Create(Config config);  // on Loop::Ins()

  // Stops any previous connection and connects anew. A port of 0 throws
  // std::invalid_argument("Address must be setted before start!") to the caller.
  // Safe to call from any thread.
  void Start();
  void Reconnect() { Start(); }
  // Closes the session with Stop and cancels every timer and attempt. Safe to call from any thread.
  void Stop();

  // The current session, or none. Loop thread only.
  std::shared_ptr<Session> GetSession() const;
  // Safe to call from any thread.
  const Config& GetConfig() const { return config_; }
  std::string ToString() const { return config_.Host + ":" + std::to_string(config_.Port); }

  static constexpr const char* kKeepAliveKey = "keep-alive";
  static constexpr const char* kReconnectKey = "reconnect";

 private:
  Client(Config config, Loop& loop);

  // Loop thread.
  void StartOnLoop();
  void StopOnLoop();
  void Resolve(uint64_t generation);
  void OnResolved(uint64_t generation, const asio::ip::address& address);
  void Connect(uint64_t generation, const asio::ip::tcp::endpoint& endpoint);
  void OnConnected(uint64_t generation, const std::shared_ptr<asio::ip::tcp::socket>& socket,
                   const std::error_code& error);
  void HandleConnection(asio::ip::tcp::socket socket);
  void ReportError(const std::string& message);
  void ParseFailed(uint64_t generation, const std::exception& error);
  void OnSessionClosed(Session& session, SessionCloseReason reason);
  void ArmReconnect();
  void KeepAlive();
  bool Current(uint64_t generation) const { return !stopped_ && generation == generation_; }
  void Abandon();

  const Config config_;
  Loop& loop_;
  std::shared_ptr<InternalDispatcher> dispatcher_;
  // Loop thread only.
  Scheduler scheduler_;
  std::shared_ptr<Session> session_;
  std::shared_ptr<asio::ip::tcp::socket> connecting_;  // the attempt in progress
  asio::ip::tcp::endpoint endPoint_;
  uint64_t generation_ = 0;
  bool stopped_ = false;
};

}  // namespace mom
