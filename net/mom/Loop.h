#pragma once
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "net/mom/TimerManager.h"

namespace mom {

// The message library's event loop: one thread that runs every job, every timer callback and
// every socket completion, in 10 ms turns (timers first, then jobs and completions, each take
// waiting up to Period ms, until Period ms have passed). Jobs and completions share one queue,
// the asio context the loop runs itself, so a received frame is dispatched where it was read.
// One per process through Ins(); tests make their own.
class Loop {
 public:
  using Procedure = std::function<void()>;
  static constexpr int32_t Period = 10;

  Loop();
  // Pending jobs and completions are dropped unrun (they may hold clients and sessions).
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // The process-wide loop, made on first use and never replaced. Safe to call from any thread.
  static Loop& Ins();

  // Queues a job; each thread's jobs run in the order it added them. Safe to call from any thread.
  void Perform(Procedure action);
  void Enqueue(Procedure action) { Perform(std::move(action)); }

  // The body of the loop thread; returns once stopped and drained. Runs at most once.
  void Run();
  // Ends the loop after its queued jobs have drained; final. Safe to call from any thread.
  void Stop();

  // Milliseconds since Run began (0 before). Safe to call from any thread.
  int64_t ElapsedMilliseconds() const;
  // Loop thread only.
  TimerManager& TimerMgr() { return timerMgr_; }
  // The context whose completions the loop thread runs; sockets of the library live on it.
  // Safe to call from any thread (posting to it is thread-safe).
  asio::io_context& Io() { return io_; }

  // True on the thread running Run. Safe to call from any thread.
  bool InLoopThread() const { return loopThread_.load() == std::this_thread::get_id(); }
  void AssertInLoopThread() const { assert(InLoopThread() && "loop thread only"); }

 private:
  void RunJob(Procedure& job);
  void Turn();
  // Runs at most one job or completion, waiting up to `wait` for one; false when none came.
  bool RunOne(std::chrono::milliseconds wait);

  std::atomic<bool> quit_{false};
  std::atomic<bool> started_{false};
  std::atomic<std::thread::id> loopThread_{};
  std::atomic<int64_t> startTicks_{0};  // steady clock at Run, in ns; 0 before
  TimerManager timerMgr_;  // loop thread only; declared before the context so that jobs still
                           // queued at destruction, which may hold clients, see a live wheel
  asio::io_context io_{1};
  asio::executor_work_guard<asio::io_context::executor_type> work_{asio::make_work_guard(io_)};
};

}  // namespace mom
