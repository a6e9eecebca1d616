#pragma once
#include <atomic>
#include <cstdint>

namespace mom {

// Traffic statistics. Both counters are atomic because they rise on different threads;
// Ins() and both counters are safe to use from any thread.
class Monitor {
 public:
  static Monitor& Ins();
  std::atomic<uint64_t> Readed{0};  // frames dispatched (loop thread)
  std::atomic<uint64_t> Wroted{0};  // send completions (loop thread)
};

}  // namespace mom
