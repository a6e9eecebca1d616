#include "engine/Jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

thread_local bool t_inJob = false;

// One loop in flight: its tasks are handed out by an atomic counter.
struct Loop {
  void (*fn)(void*, int) = nullptr;
  void* ctx = nullptr;
  int count = 0;
  int batch = 1;
  int tasks = 0;
  int grain = 1;  // tasks claimed at once
  // Claimed by every thread and bumped once per claim: apart from the loop's other fields.
  alignas(64) std::atomic<int> next{0};
  alignas(64) std::atomic<int> done{0};
  alignas(64) std::mutex errorMutex;
  std::exception_ptr error;  // guarded by errorMutex

  // Runs tasks until none is left. Runs of `grain` neighbouring tasks go to one thread, so
  // loops of many small tasks neither queue on the counter nor write their neighbours'
  // cache lines; each task still keeps its own exception handling.
  void Drain() {
    for (int first = next.fetch_add(grain, std::memory_order_relaxed); first < tasks;
         first = next.fetch_add(grain, std::memory_order_relaxed)) {
      const int last = std::min(tasks, first + grain);
      for (int t = first; t < last; ++t) {
        const int begin = t * batch;
        const int end = std::min(count, begin + batch);
        try {
          for (int i = begin; i < end; ++i) fn(ctx, i);
        } catch (...) {
          std::lock_guard lock(errorMutex);
          if (!error) error = std::current_exception();
        }
      }
      done.fetch_add(last - first, std::memory_order_acq_rel);
    }
  }
};

class Pool {
 public:
  ~Pool() { Stop(); }

  void SetWanted(int n) {
    std::lock_guard run(runMutex_);
    wanted_ = std::max(0, n);
  }
  int Effective() const {
    std::lock_guard run(runMutex_);
    return EffectiveLocked();
  }

  void Stop() {
    std::lock_guard run(runMutex_);
    StopLocked();
  }

  void Run(int count, int batch, void (*fn)(void*, int), void* ctx) {
    std::lock_guard run(runMutex_);
    const int workers = EffectiveLocked();  // the caller is one of them
    if (static_cast<int>(threads_.size()) != workers - 1) {
      StopLocked();
      Start(workers - 1);
    }
    Loop loop;
    loop.fn = fn;
    loop.ctx = ctx;
    loop.count = count;
    loop.batch = batch;
    loop.tasks = (count + batch - 1) / batch;
    // About eight claims per thread: few enough to stay off the counter, enough to even out
    // tasks of unequal cost. Loops of few tasks still hand them out one by one.
    loop.grain = std::max(1, loop.tasks / (workers * 8));
    if (workers == 1) {
      // The caller alone: no hand-over, but the same exception rule as with the pool.
      t_inJob = true;
      loop.Drain();
      t_inJob = false;
      if (loop.error) std::rethrow_exception(loop.error);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      loop_ = &loop;
      ++generation_;
    }
    wake_.notify_all();
    t_inJob = true;
    loop.Drain();
    t_inJob = false;
    {
      // Wait until every task is done and no worker still holds the loop.
      std::unique_lock lock(mutex_);
      idle_.wait(lock, [&] { return loop.done.load(std::memory_order_acquire) == loop.tasks && busy_ == 0; });
      loop_ = nullptr;
    }
    if (loop.error) std::rethrow_exception(loop.error);
  }

 private:
  int EffectiveLocked() const {
    if (wanted_ > 0) return wanted_;
    // Asked once: the answer reads the system's files on every call.
    static const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(2, cores);
  }

  void Start(int threads) {
    stopping_ = false;
    threads_.reserve(static_cast<std::size_t>(threads));
    for (int w = 0; w < threads; ++w) threads_.emplace_back([this] { Work(); });
  }

  void StopLocked() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
  }

  void Work() {
    t_inJob = true;
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || (loop_ && generation_ != seen); });
      if (stopping_) return;
      seen = generation_;
      Loop* loop = loop_;
      ++busy_;
      lock.unlock();
      loop->Drain();
      lock.lock();
      --busy_;
      if (busy_ == 0) idle_.notify_all();
    }
  }

  mutable std::mutex runMutex_;  // one loop (and one start/stop) at a time
  int wanted_ = 0;               // guarded by runMutex_
  std::vector<std::thread> threads_;  // guarded by runMutex_

  std::mutex mutex_;  // guards what follows
  std::condition_variable wake_;
  std::condition_variable idle_;
  Loop* loop_ = nullptr;
  std::uint64_t generation_ = 0;
  int busy_ = 0;
  bool stopping_ = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

void Jobs::Run(int count, int batch, Thunk fn, void* ctx) {
  if (count <= 0) return;
  batch = std::max(1, batch);
  if (t_inJob || count <= batch) {
    // Nested loops, and loops of one task, run inline: no hand-over to pay for.
    const bool outer = !t_inJob;
    t_inJob = true;
    try {
      for (int i = 0; i < count; ++i) fn(ctx, i);
    } catch (...) {
      if (outer) t_inJob = false;
      throw;
    }
    if (outer) t_inJob = false;
    return;
  }
  ThePool().Run(count, batch, fn, ctx);
}

void Jobs::SetWorkerCount(int n) { ThePool().SetWanted(n); }
int Jobs::WorkerCount() { return ThePool().Effective(); }
void Jobs::Stop() { ThePool().Stop(); }

}  // namespace engine
