#pragma once
// Shared fixtures of the message library tests: a loop on its own thread, a logger that
// records lines, and a dispatcher that records events. Every wait is bounded.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/mom/IDispatcher.h"
#include "net/mom/ILog.h"
#include "net/mom/Format.h"
#include "net/mom/Logger.h"
#include "net/mom/Loop.h"
#include "net/mom/Session.h"

namespace mom {

using namespace std::chrono_literals;

template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds timeout = 5000ms) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A loop running on a thread of its own for the length of a test.
class TestLoop {
 public:
  TestLoop() : thread_([this] { loop_.Run(); }) { Call([] {}); }
  ~TestLoop() {
    loop_.Stop();
    thread_.join();
  }
  Loop* operator->() { return &loop_; }
  Loop& operator*() { return loop_; }

  // Runs `fn` on the loop thread and gives its result (bounded wait). A call still running at
  // the bound ends the program: throwing would unwind the caller's frame while `fn` uses it.
  template <typename Fn>
  auto Call(Fn fn) -> decltype(fn()) {
    auto task = std::make_shared<std::packaged_task<decltype(fn())()>>(std::move(fn));
    auto future = task->get_future();
    loop_.Perform([task] { (*task)(); });
    if (future.wait_for(60s) != std::future_status::ready) {
      std::fprintf(stderr, "loop call still running after 60 s\n");
      std::abort();
    }
    return future.get();
  }

 private:
  Loop loop_;
  std::thread thread_;
};

// Records every log line (formatted) and puts the default logger back when released.
class CapturedLog : public ILog {
 public:
  void Debug(const std::string& m) override { Add("D " + m); }
  void Error(const std::string& m) override { Add("E " + m); }
  void Error(const std::string& f, const Args& a) override { Add("E " + Format(f, a)); }
  void Fatal(const std::string& f, const Args& a) override { Add("F " + Format(f, a)); }
  void Warn(const std::string& m) override { Add("W " + m); }
  void Warn(const std::string& f, const Args& a) override { Add("W " + Format(f, a)); }
  void Exception(const std::string& m, const std::exception& e) override { Add("X " + m + ":" + e.what()); }

  bool Has(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  bool WaitHas(const std::string& text) {
    return WaitFor([&] { return Has(text); });
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

inline std::shared_ptr<CapturedLog> CaptureLog() {
  auto log = std::make_shared<CapturedLog>();
  Logger::Set(log);
  return log;
}

// Records dispatcher events; requests go to `onRequest` when set, else are answered 0 + echo.
class RecordingDispatcher : public IDispatcher {
 public:
  struct Event {
    std::string kind;  // "open", "push", "request", "close", "error"
    std::vector<uint8_t> data;
    SessionCloseReason reason = SessionCloseReason::Stop;
    std::string message;
  };
  std::function<void(Session&, std::span<const uint8_t>, Answer)> onRequest;
  std::function<void(Session&)> onOpen;  // runs on the loop thread inside OnOpen

  void OnPush(Session&, std::span<const uint8_t> data) override { Add({"push", {data.begin(), data.end()}, SessionCloseReason::Stop, ""}); }
  void OnRequest(Session& s, std::span<const uint8_t> data, Answer answer) override {
    Add({"request", {data.begin(), data.end()}, SessionCloseReason::Stop, ""});
    if (onRequest) return onRequest(s, data, std::move(answer));
    answer(Result(0, {data.begin(), data.end()}));
  }
  void OnClose(Session&, SessionCloseReason reason) override { Add({"close", {}, reason, ""}); }
  void OnOpen(Session& s) override {
    Add({"open", {}, SessionCloseReason::Stop, ""});
    if (onOpen) onOpen(s);
  }
  void OnError(const std::string& message) override { Add({"error", {}, SessionCloseReason::Stop, message}); }

  size_t Count(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    return CountLocked(kind);
  }
  bool Wait(const std::string& kind, size_t count, std::chrono::milliseconds timeout = 5000ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return CountLocked(kind) >= count; });
  }
  std::vector<Event> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<Event> Of(const std::string& kind) const {
    std::vector<Event> out;
    for (auto& e : Events())
      if (e.kind == kind) out.push_back(e);
    return out;
  }

 private:
  size_t CountLocked(const std::string& kind) const {  // caller holds mutex_
    size_t n = 0;
    for (const auto& e : events_) n += e.kind == kind;
    return n;
  }
  void Add(Event e) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(e));
    }
    changed_.notify_all();
  }
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

}  // namespace mom
