#pragma once
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "net/mom/BlockingCollection.h"
#include "net/mom/IoService.h"
#include "net/mom/TimerManager.h"

namespace mom {

// The message library's event loop: one thread that runs every job and every timer callback,
// in 10 ms turns (timers first, then jobs for at most Period ms). Owns the wheel and the
// socket completion thread. One per process through Ins(); tests make their own.
class Loop {
 public:
  using Procedure = std::function<void()>;
  static constexpr int32_t Period = 10;

  Loop();
  // Stops the I/O thread first, so no completion queues a job while the queue goes.
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // The process-wide loop, made on first use and never replaced. Safe to call from any thread.
  static Loop& Ins();

  // Queues a job; jobs run in the order they were added. Safe to call from any thread.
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
  // The context of the socket completion thread. Safe to call from any thread.
  asio::io_context& Io() { return io_.Context(); }

  // True on the thread running Run. Safe to call from any thread.
  bool InLoopThread() const { return loopThread_.load() == std::this_thread::get_id(); }
  void AssertInLoopThread() const { assert(InLoopThread() && "loop thread only"); }

 private:
  void RunJob(Procedure& job);
  void Turn();
  void Drain();

  IoService io_;  // first: outlives the jobs and timers that may hold sockets
  std::atomic<bool> quit_{false};
  std::atomic<bool> started_{false};
  std::atomic<std::thread::id> loopThread_{};
  std::atomic<int64_t> startTicks_{0};  // steady clock at Run, in ns; 0 before
  TimerManager timerMgr_;  // loop thread only; declared before the queue so that jobs still
                           // queued at destruction, which may hold clients, see a live wheel
  BlockingCollection<Procedure> workingQueue_;  // locked inside
};

}  // namespace mom
