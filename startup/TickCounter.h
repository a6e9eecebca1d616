#pragma once
// The system tick count in milliseconds that the log lines and the log file header carry.
// By default it reads the monotonic clock. A player that must give reproducible logs (the
// fixed-step mode) drives it instead from the engine's realtime clock once per frame.

#include <cstdint>

namespace hostcore {

class TickCounter {
 public:
  TickCounter() = delete;

  // Milliseconds, never negative. Safe to call from any thread.
  static std::int64_t Milliseconds();
  // The log number: milliseconds / 10, modulo 10000. Safe to call from any thread.
  static int LogNumber();
  // The log number of a given millisecond count (negative counts read as 0).
  static int LogNumberOf(std::int64_t milliseconds);

  // Switches to the driven mode and sets the count. Safe to call from any thread.
  static void Drive(std::int64_t milliseconds);
  // Back to the monotonic clock. Safe to call from any thread.
  static void UseSystemClock();
};

}  // namespace hostcore
