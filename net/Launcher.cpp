/*
 * Keeps a process-wide map from tag to client and turns script calls into work for the network
 * loop. Start checks the settings, builds the client and lets a short-lived thread make the first
 * start; Stop and StopAll join that thread before they stop the client. Sub, Push, Request and Lag
 * look up the client here but ask for its session inside the loop job, so they act on the
 * connection as it is when the job runs. Answers travel back through UiLoop. The map has no lock
 * and relies on main thread use.
 */
#include "net/Launcher.h"

#include <charconv>
#include <map>
#include <stdexcept>

#include "engine/Ascii.h"
#include "net/Dispatcher.h"
#include "net/NetLoop.h"
#include "net/UiLoop.h"
#include "net/mom/Loop.h"
#include "net/mom/Session.h"
#include "startup/Util.h"

namespace io {
namespace {

using hostcore::Util;

struct Registry {
  std::map<std::string, Launcher::ClientData> clients;
  // A start thread still joinable at exit would end the process.
  ~Registry() {
    for (auto& [tag, data] : clients)
      if (data.LoopThread.joinable()) data.LoopThread.join();
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

// The parts between colons, empty ones dropped ("h::p" and "h:p:" give h and p).
std::vector<std::string> SplitParts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The bound includes text.size() so that the last part gets its pass. For "h:1" the passes start
  // at 0 and 2, give "h" and "1", and end with start at 4. For "h:" the second pass starts at 2
  // and finds an empty part, which is dropped.
  while (start <= text.size()) {
    std::size_t colon = text.find(':', start);
    if (colon == std::string::npos) colon = text.size();
    if (colon > start) parts.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
  return parts;
}

// A refused start (a port of 0 throws) is logged, never raised: it may run on a start thread.
template <class F>
void StartOrLog(const std::string& tag, F&& start) {
  try {
    start();
  } catch (const std::exception& e) {
    Util::LogError("TcpClient " + tag + " not started : " + e.what());
  }
}

// A 32-bit integer, optionally signed and surrounded by white space (a line read from a file).
bool ParsePort(const std::string& text, std::int32_t& port) {
  const std::string_view trimmed = engine::AsciiTrim(text);
  const char* first = trimmed.data();
  const char* last = first + trimmed.size();
  // from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand: "+5001"
  // gives 5001.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, port);
  // Requiring the parse to reach the end refuses "80x", although port has then already been set to
  // 80. Callers may use port only when this returns true.
  return error == std::errc() && end == last && first != last;
}

void OnLoop(std::function<void()> job) { mom::Loop::Ins().Perform(std::move(job)); }

}  // namespace

void Launcher::Init() {
  // The flag belongs to this launcher alone. NetLoop::Start has its own once-only check, so it
  // does no harm if another user has already started the loop.
  if (_isInit) return;
  _isInit = true;
  NetLoop::Start();
}

void Launcher::Start(const std::string& tag, const LauncherArgs* args, Trigger trigger) {
  Init();
  if (!args) throw std::invalid_argument("IO.Launcher.Start: args is nil");
  // Once the loop has been stopped it runs no more jobs, so a client registered now could never
  // connect.
  if (NetLoop::Stopped()) {
    Util::LogError("IO.Launcher.Start refused after StopAll : " + tag);
    return;
  }
  const std::vector<std::string> parts = SplitParts(args->ConnectionStr);
  if (parts.size() != 2) {
    Util::LogError("Invalid connection string : " + args->ConnectionStr);
    return;
  }
  std::int32_t port = 0;
  if (!ParsePort(parts[1], port)) {
    Util::LogError("Invalid port : " + parts[1]);
    return;
  }
  auto& clients = registry().clients;
  // This must come before the client and thread are made. With a duplicate tag, the emplace below
  // would insert nothing and destroy a joinable thread, which ends the process.
  if (clients.contains(tag)) throw std::invalid_argument("TcpClient Tag already started : " + tag);

  mom::Client::Config config;
  config.Host = parts[0];
  config.Port = port;
  config.ReconnectDelay = args->ReconnectDelay;
  config.KeepAliveInterval = args->KeepAliveInterval;
  config.KeepAliveCountDeadLine = args->KeepAliveCountDeadLine;
  config.AutoReconnectEnabled = args->AutoReconnectEnabled;
  config.Dispatcher = std::make_shared<Dispatcher>(std::move(trigger));
  auto client = mom::Client::Create(std::move(config));
  // Start only hands the connect to the loop.
  std::thread starter([client, tag] { StartOrLog(tag, [&] { client->Start(); }); });
  // The start thread holds its own copies of client and tag, so it does not depend on this map
  // entry.
  clients.emplace(tag, ClientData{std::move(client), std::move(starter)});
}

void Launcher::Halt(ClientData& data) {
  if (data.LoopThread.joinable()) data.LoopThread.join();
  data.TcpClient->Stop();
}

void Launcher::Stop(const std::string& tag) {
  auto& clients = registry().clients;
  auto it = clients.find(tag);
  if (it == clients.end()) {
    Util::LogError("No TcpClient Tag " + tag);
    return;
  }
  // Halt joins the thread, so it has to precede the erase that destroys the entry.
  Halt(it->second);
  clients.erase(it);
}

void Launcher::StopAll() {
  auto& clients = registry().clients;
  for (auto& [tag, data] : clients) Halt(data);
  clients.clear();
  // Comes last because the loop's stop is queued behind earlier jobs; put first, it could end the
  // loop before the clients' stops have run.
  NetLoop::Stop();
}

// Returns a shared pointer so that a queued job keeps its client alive even if the tag is stopped
// before the job runs.
std::shared_ptr<mom::Client> Launcher::Find(const std::string& tag) {
  auto& clients = registry().clients;
  auto it = clients.find(tag);
  if (it != clients.end()) return it->second.TcpClient;
  Util::LogError("No TcpClient Tag " + tag);
  return nullptr;
}

void Launcher::Reconnect(const std::string& tag) {
  if (auto client = Find(tag)) StartOrLog(tag, [&] { client->Reconnect(); });
}

void Launcher::Sub(const std::string& tag, const std::string& subject) {
  auto client = Find(tag);
  if (!client) return;
  OnLoop([client, subject] {
    if (auto session = client->GetSession()) session->Sub(subject);
  });
}

void Launcher::Push(const std::string& tag, std::vector<std::uint8_t> bytes) {
  auto client = Find(tag);
  if (!client) return;
  OnLoop([client, bytes = std::move(bytes)] {
    if (auto session = client->GetSession()) session->Push(bytes);
  });
}

void Launcher::Request(const std::string& tag, std::vector<std::uint8_t> bytes, RequestCallback callback) {
  auto client = Find(tag);
  if (!client) return;
  OnLoop([client, bytes = std::move(bytes), callback = std::move(callback)] {
    auto answer = [callback](std::uint16_t err, std::vector<std::uint8_t> data) {
      // The lambda is mutable so that the reply bytes can be moved into the script's buffer;
      // otherwise the captured data would be const and copied.
      UiLoop::Perform([callback, err, data = std::move(data)]() mutable {
        if (callback) callback(err, script::LuaByteBuffer(std::move(data)));
      });
    };
    auto session = client->GetSession();
    if (!session) return answer(mom::ErrorCode::NoSession, {});
    // The session's callback takes a copy of answer, because the reply may arrive after this job
    // has returned.
    session->Request(bytes, [answer](const mom::Result& result) { answer(result.Err, result.Data); });
  });
}

void Launcher::Lag(const std::string& tag, LagCallback callback) {
  auto client = Find(tag);
  if (!client) return;
  OnLoop([client, callback = std::move(callback)] {
    auto answer = [callback](std::int32_t lag) {
      UiLoop::Perform([callback, lag] {
        if (callback) callback(lag);
      });
    };
    auto session = client->GetSession();
    if (!session) return answer(mom::Session::kNoLag);
    // Ping reports through the same answer as the branch without a session, so the script's
    // callback has one path back to the main thread.
    session->Ping(answer);
  });
}

// A tag counts as present from Start until Stop, whether or not its connection is up; unlike Find,
// a miss is not logged.
bool Launcher::Has(const std::string& tag) { return registry().clients.contains(tag); }

std::size_t Launcher::Count() { return registry().clients.size(); }

}  // namespace io
