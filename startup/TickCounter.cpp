#include "startup/TickCounter.h"

#include <atomic>
#include <chrono>

namespace hostcore {

namespace {
std::atomic<bool> g_driven{false};
std::atomic<std::int64_t> g_drivenMs{0};
}  // namespace

std::int64_t TickCounter::Milliseconds() {
  if (g_driven.load(std::memory_order_acquire)) return g_drivenMs.load(std::memory_order_relaxed);
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms < 0 ? 0 : ms;
}

int TickCounter::LogNumber() { return LogNumberOf(Milliseconds()); }

int TickCounter::LogNumberOf(std::int64_t milliseconds) {
  if (milliseconds < 0) return 0;
  return static_cast<int>((milliseconds / 10) % 10000);
}

void TickCounter::Drive(std::int64_t milliseconds) {
  g_drivenMs.store(milliseconds < 0 ? 0 : milliseconds, std::memory_order_relaxed);
  g_driven.store(true, std::memory_order_release);
}

void TickCounter::UseSystemClock() { g_driven.store(false, std::memory_order_release); }

}  // namespace hostcore
