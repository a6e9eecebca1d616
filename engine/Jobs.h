#pragma once
// Jobs: a small pool of worker threads for data-parallel loops. ParallelFor splits [0, count)
// into batches, runs them on the workers, the calling thread being one of them, and returns
// once every batch is done. One loop runs at a time (concurrent callers queue on a lock); a
// ParallelFor called from inside a job runs inline on that thread. The pool starts on first
// use with cores − 1 threads besides the caller (at least 1) and stops with the engine.
// Jobs must not touch the engine or the Lua state: only the caller's own data.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

class Jobs {
 public:
  // Calls job(i) for every i in [0, count), `batch` consecutive indices per task (batch < 1
  // is taken as 1). The first exception a job throws is rethrown here after every other
  // task has finished; the rest of the throwing task's indices are skipped.
  template <typename F>
  static void ParallelFor(int count, int batch, F&& job) {
    using Fn = std::remove_reference_t<F>;
    Run(count, batch, [](void* ctx, int i) { (*static_cast<Fn*>(ctx))(i); },
        const_cast<void*>(static_cast<const void*>(&job)));
  }

  // Threads that run the tasks of the next loops, the caller included: n − 1 pool threads
  // join the caller, and 1 runs them on the caller alone (0: the default, every core, at
  // least 2). Tests and benchmarks compare results and times across counts. Not from inside
  // a job.
  static void SetWorkerCount(int n);
  static int WorkerCount();  // the threads the next loop runs on, the caller included
  // Joins the workers; the next ParallelFor starts them again. Called when an Engine dies.
  static void Stop();

 private:
  using Thunk = void (*)(void* ctx, int index);
  static void Run(int count, int batch, Thunk fn, void* ctx);
};

}  // namespace engine
