#pragma once
#include <semaphore.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>

namespace mom {

// A FIFO queue with an auto-reset event: Add signals, a waiting TryTake wakes once.
// Every method is safe to call from any thread.
//
// The event is a semaphore rather than a condition variable: a thread woken from a condition
// variable takes its mutex back marked contended, so every hand-over cost the woken thread a
// futile wake-up call before it could run the job.
template <typename T>
class BlockingCollection {
 public:
  BlockingCollection() {
    if (::sem_init(&event_, 0, 0) != 0) throw std::system_error(errno, std::system_category());
  }
  ~BlockingCollection() { ::sem_destroy(&event_); }
  BlockingCollection(const BlockingCollection&) = delete;
  BlockingCollection& operator=(const BlockingCollection&) = delete;

  void Add(T item) {
    bool post;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(item));
      post = !signalled_;  // the count stays 0 or 1: posted once per reset
      signalled_ = true;
    }
    if (post) ::sem_post(&event_);
  }

  // Dequeues without waiting.
  std::optional<T> Take() {
    std::lock_guard lock(mutex_);
    return TakeLocked();
  }

  // Take; when empty, waits up to `period` for a signal and takes once more.
  std::optional<T> TryTake(std::chrono::milliseconds period) {
    {
      std::lock_guard lock(mutex_);
      if (auto item = TakeLocked()) return item;
    }
    if (!Wait(period)) return std::nullopt;
    std::lock_guard lock(mutex_);
    signalled_ = false;  // auto-reset
    return TakeLocked();
  }

  size_t Count() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  std::optional<T> TakeLocked() {
    if (queue_.empty()) return std::nullopt;
    T item = std::move(queue_.front());
    queue_.pop_front();
    return item;
  }

  // True once the event was taken, false at the end of `period` (monotonic clock).
  bool Wait(std::chrono::milliseconds period) {
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    auto ns = deadline.tv_nsec + std::chrono::nanoseconds(period).count();
    deadline.tv_sec += static_cast<time_t>(ns / 1000000000);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000);
    while (::sem_clockwait(&event_, CLOCK_MONOTONIC, &deadline) != 0)
      if (errno != EINTR) return false;
    return true;
  }

  mutable std::mutex mutex_;
  sem_t event_;             // posted while signalled_ is set and not yet taken
  std::deque<T> queue_;     // guarded by mutex_
  bool signalled_ = false;  // guarded by mutex_
};

}  // namespace mom
