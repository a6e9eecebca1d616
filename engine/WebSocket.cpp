// The main thread's side of the sockets: the hand-over queue, drained at the rebuild phase of
// the live engine, and the delivery of events to the handlers.
#include "engine/WebSocket.h"

#include <exception>
#include <mutex>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> jobs;  // guarded by mutex
  // The hook owns the token; when the engine drops its hooks (reset, new engine) it dies and
  // the next socket installs the hook again. Main thread only.
  std::weak_ptr<int> installed;
  int live = 0;  // main thread only
};

// Never destroyed: the I/O thread may still hand over while the process exits.
Queue& Q() {
  static Queue* q = new Queue;
  return *q;
}

// The jobs queued before this drain began; those they queue wait for the next frame, so a
// handler that always posts again cannot hold the frame.
void Drain() {
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard lock(Q().mutex);
    jobs.swap(Q().jobs);
  }
  for (auto& job : jobs) {
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("WebSocket: a main-thread task failed: ") + e.what());
    }
  }
}

void InstallHook() {
  Queue& q = Q();
  if (!q.installed.expired() || !Engine::HasCurrent()) return;
  auto token = std::make_shared<int>(0);
  q.installed = token;
  Engine::Current().AddRebuildHook([token] { Drain(); });
}

}  // namespace

std::shared_ptr<WebSocket> WebSocket::Create(std::string uri) {
  InstallHook();
  return std::shared_ptr<WebSocket>(new WebSocket(std::move(uri)));
}

WebSocket::WebSocket(std::string uri) : uri_(std::move(uri)) {}

void WebSocket::Post(std::function<void()> fn) {
  std::lock_guard lock(Q().mutex);
  Q().jobs.push_back(std::move(fn));
}

std::string WebSocket::ErrorText(const std::optional<WebSocketException>& error) {
  if (!error) return "error!";
  return error->message.empty() ? error->fullText : error->message;
}

int WebSocket::Live() { return Q().live; }

template <class List, class... Args>
void WebSocket::Run(const List& handlers, const char* event, Args&&... args) {
  // A handler added by a handler runs from the next event on.
  const std::size_t count = handlers.size();
  for (std::size_t i = 0; i < count; ++i) {
    try {
      handlers[i](*this, args...);
    } catch (const std::exception& e) {
      Log::Error(std::string("WebSocket ") + event + " handler failed: " + e.what());
    }
  }
}

void WebSocket::DeliverOpen() {
  if (ended_) return;
  open_ = true;
  Run(onOpen_, "open");
}

void WebSocket::DeliverText(const std::string& text) {
  if (!ended_) Run(onText_, "text", text);
}

void WebSocket::DeliverBinary(const Bytes& bytes) {
  if (!ended_) Run(onBinary_, "binary", bytes);
}

void WebSocket::DeliverClosed(std::uint16_t code, const std::string& reason) {
  if (ended_) return;
  open_ = false;
  ended_ = true;
  --Q().live;
  Run(onClosed_, "closed", code, reason);
}

void WebSocket::DeliverError(const std::optional<WebSocketException>& error, const std::string& description) {
  if (ended_) return;
  open_ = false;
  ended_ = true;
  --Q().live;
  Run(onError_, "error", error);
  Run(onErrorDesc_, "error description", description);
}

void WebSocket::NoteOpened() {
  InstallHook();
  ++Q().live;
}

}  // namespace engine
