#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace mom {

// A FIFO queue with an auto-reset event: Add signals, a waiting TryTake wakes once.
// Every method is safe to call from any thread.
template <typename T>
class BlockingCollection {
 public:
  void Add(T item) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(item));
      signalled_ = true;
    }
    event_.notify_one();
  }

  // Dequeues without waiting.
  std::optional<T> Take() {
    std::lock_guard lock(mutex_);
    return TakeLocked();
  }

  // Take; when empty, waits up to `period` for a signal and takes once more.
  std::optional<T> TryTake(std::chrono::milliseconds period) {
    std::unique_lock lock(mutex_);
    if (auto item = TakeLocked()) return item;
    if (!event_.wait_for(lock, period, [this] { return signalled_; })) return std::nullopt;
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

  mutable std::mutex mutex_;
  std::condition_variable event_;
  std::deque<T> queue_;     // guarded by mutex_
  bool signalled_ = false;  // guarded by mutex_
};

}  // namespace mom
