#include "net/mom/Loop.h"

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
Loop::~Loop() { io_.Shutdown(); }

Loop& Loop::Ins() {
  static Loop* ins = new Loop;  // never destroyed: completions may still post at exit
  return *ins;
}

void Loop::Perform(Procedure action) { workingQueue_.Add(std::move(action)); }

void Loop::Stop() { quit_.store(true); }

int64_t Loop::ElapsedMilliseconds() const {
  int64_t start = startTicks_.load();
  return start == 0 ? 0 : (NowNs() - start) / 1000000;
}

void Loop::Run() {
  if (started_.exchange(true)) return;
  loopThread_.store(std::this_thread::get_id());
  timerMgr_.BindToCurrentThread();
  startTicks_.store(NowNs());
  while (!quit_.load()) Turn();
  Drain();
}

void Loop::Turn() {
  timerMgr_.Update(ElapsedMilliseconds());
  auto phaseStart = std::chrono::steady_clock::now();
  const auto period = std::chrono::milliseconds(Period);
  while (auto job = workingQueue_.TryTake(period)) {
    RunJob(*job);
    if (std::chrono::steady_clock::now() - phaseStart >= period) break;
  }
}

void Loop::Drain() {
  while (auto job = workingQueue_.TryTake(std::chrono::milliseconds(10 * Period))) RunJob(*job);
}

void Loop::RunJob(Procedure& job) {
  if (!job) return;
  try {
    job();
  } catch (const std::exception& e) {
    Logger::Ins()->Fatal("{0} : {1}", {e.what(), ""});
  } catch (...) {
    Logger::Ins()->Fatal("{0} : {1}", {"unknown exception", ""});
  }
}

}  // namespace mom
