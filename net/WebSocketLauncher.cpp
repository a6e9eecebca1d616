#include "net/WebSocketLauncher.h"

#include <map>
#include <stdexcept>

#include "engine/WebSocket.h"
#include "net/NetLoop.h"
#include "net/WebSocketDispatcher.h"
#include "startup/Util.h"

namespace io {
namespace {

std::map<std::string, std::shared_ptr<WebSocketClient>>& Clients() {
  static std::map<std::string, std::shared_ptr<WebSocketClient>> clients;
  return clients;
}

}  // namespace

void WebSocketLauncher::Init() {
  if (_isInit) return;
  _isInit = true;
  NetLoop::Start();
}

void WebSocketLauncher::Start(const std::string& tag, const LauncherArgs* args, Trigger trigger) {
  if (!args) throw std::invalid_argument("IO.WebSocketLauncher.Start: args is nil");
  auto& clients = Clients();
  if (clients.contains(tag)) throw std::invalid_argument("WebSocketClient Tag already started : " + tag);
  auto socket = engine::WebSocket::Create(args->ConnectionStr);
  socket->SetPing(false);
  socket->Open();
  auto dispatcher = std::make_shared<WebSocketDispatcher>(std::move(trigger));
  clients.emplace(tag, WebSocketClient::Create(std::move(socket), *args, std::move(dispatcher)));
}

std::shared_ptr<WebSocketClient> WebSocketLauncher::Lookup(const char* operation, const std::string& tag) {
  if (auto client = Find(tag)) return client;
  hostcore::Util::LogError(std::string(operation) + " No WebSocketClient Tag " + tag);
  return nullptr;
}

std::shared_ptr<WebSocketClient> WebSocketLauncher::Find(const std::string& tag) {
  auto& clients = Clients();
  auto it = clients.find(tag);
  return it == clients.end() ? nullptr : it->second;
}

std::size_t WebSocketLauncher::Count() { return Clients().size(); }

void WebSocketLauncher::Stop(const std::string& tag) {
  auto client = Lookup("Stop", tag);
  if (!client) return;
  client->Stop();
  Clients().erase(tag);
}

void WebSocketLauncher::StopAll() {
  auto clients = std::exchange(Clients(), {});
  for (auto& [tag, client] : clients) client->Stop();
  NetLoop::Stop();
}

void WebSocketLauncher::Reconnect(const std::string& tag) {
  if (auto client = Lookup("Reconnect", tag)) client->Reconnect();
}

void WebSocketLauncher::Sub(const std::string& tag, const std::string& subject) {
  auto client = Lookup("Sub", tag);
  if (client && client->HasSocket()) client->Sub(subject);
}

void WebSocketLauncher::Push(const std::string& tag, std::vector<std::uint8_t> bytes) {
  auto client = Lookup("Push", tag);
  if (client && client->HasSocket()) client->Push(bytes);
}

void WebSocketLauncher::Request(const std::string& tag, std::vector<std::uint8_t> bytes, RequestCallback callback) {
  auto client = Lookup("Request", tag);
  if (!client) return;
  if (!client->HasSocket()) {
    if (callback) callback(mom::ErrorCode::NoSession, script::LuaByteBuffer());
    return;
  }
  client->Request(bytes, [callback = std::move(callback)](const mom::Result& result) {
    if (callback) callback(result.Err, script::LuaByteBuffer(result.Data));
  });
}

void WebSocketLauncher::Lag(const std::string& tag, LagCallback callback) {
  auto client = Lookup("Lag", tag);
  if (!client) return;
  if (!client->HasSocket()) {
    if (callback) callback(WebSocketClient::kNoLag);
    return;
  }
  client->Ping([callback = std::move(callback)](std::int32_t lag) {
    if (callback) callback(lag);
  });
}

}  // namespace io
