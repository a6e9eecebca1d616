#pragma once
#include <atomic>
#include <cassert>
#include <thread>

namespace mom {

// Remembers the one thread allowed to touch an object and asserts it in debug builds.
// The first thread to check becomes the owner unless Bind named one before.
class ThreadOwner {
 public:
  // Makes the calling thread the owner. Safe to call from any thread.
  void Bind() { owner_.store(std::this_thread::get_id(), std::memory_order_release); }

  // True on the owner thread (or before any owner is known). Safe to call from any thread.
  bool IsOwner() const {
    auto owner = owner_.load(std::memory_order_acquire);
    return owner == std::thread::id() || owner == std::this_thread::get_id();
  }

  void Assert() {
#ifndef NDEBUG
    std::thread::id none;
    owner_.compare_exchange_strong(none, std::this_thread::get_id(), std::memory_order_acq_rel);
    assert(IsOwner() && "called off its owner thread");
#endif
  }

 private:
  std::atomic<std::thread::id> owner_{};
};

}  // namespace mom
