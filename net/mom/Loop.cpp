/*
 * Runs queued jobs, asio completions and timers on the one thread that calls Run. Each Turn
 * updates the timers, then serves handlers for about one Period; Stop only sets a flag, which is
 * read between turns.
 */
#include "net/mom/Loop.h"

#include <asio/post.hpp>
#include <stdexcept>

#include "net/mom/Logger.h"

namespace mom {

namespace {
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

Loop::Loop() = default;
Loop::~Loop() = default;

Loop& Loop::Ins() {
  static Loop* ins = new Loop;  // never destroyed: other threads may still post at exit
  return *ins;
}

void Loop::Perform(Procedure action) {
  asio::post(io_, [this, job = std::move(action)]() mutable { RunJob(job); });
}

void Loop::Stop() { quit_.store(true); }

int64_t Loop::ElapsedMilliseconds() const {
  int64_t start = startTicks_.load();
  // Gives 0 before Run has started; afterwards 2500000 ns count as 2 ms.
  return start == 0 ? 0 : (NowNs() - start) / 1000000;
}

void Loop::Run() {
  // Only the first call runs the loop; later ones return at once, even after a stop.
  if (started_.exchange(true)) return;
  loopThread_.store(std::this_thread::get_id());
  timerMgr_.BindToCurrentThread();
  startTicks_.store(NowNs());
  while (!quit_.load()) Turn();
  // Drain: what was queued before the stop still runs, until 10 turns' wait brings nothing.
  while (RunOne(std::chrono::milliseconds(10 * Period))) {
  }
}

void Loop::Turn() {
  timerMgr_.Update(ElapsedMilliseconds());
  const auto phaseStart = std::chrono::steady_clock::now();
  const auto period = std::chrono::milliseconds(Period);
  // The time check keeps a steady flow of jobs from starving the timers. A wait begun just before
  // the limit can still add almost another Period.
  while (RunOne(period))
    if (std::chrono::steady_clock::now() - phaseStart >= period) break;
}

bool Loop::RunOne(std::chrono::milliseconds wait) {
  try {
    return io_.run_one_for(wait) > 0;
  } catch (const std::exception& e) {
    Logger::Ins()->Exception("Loop", e);  // a throwing completion never ends the loop
    // A handler was used up, so callers go on as after a normal one.
    return true;
  } catch (...) {
    Logger::Ins()->Exception("Loop", std::runtime_error("unknown exception"));
    return true;
  }
}

void Loop::RunJob(Procedure& job) {
  if (!job) return;
  try {
    job();
  } catch (const std::exception& e) {
    // Caught here, a job's exception is logged as Fatal and does not reach RunOne.
    Logger::Ins()->Fatal("{0} : {1}", {e.what(), ""});
  } catch (...) {
    Logger::Ins()->Fatal("{0} : {1}", {"unknown exception", ""});
  }
}

}  // namespace mom
