#pragma once
// The command line and run of a loopback peer executable: `NAME [PORT] [--seconds S]`; it
// prints "NAME listening on 127.0.0.1:PORT" and serves until SIGINT or SIGTERM (or S seconds).

#include <csignal>
#include <cstdint>
#include <optional>

namespace loopback {

struct PeerArgs {
  std::uint16_t port = 0;  // 0: a free port
  long seconds = 0;        // 0: until a signal
};

// Reads the arguments; answers the exit code when the program should end at once (help, or
// a bad argument after the usage line).
std::optional<int> ParseArgs(int argc, char** argv, const char* name, PeerArgs& out);
// Blocks SIGINT and SIGTERM in the calling thread; call it before any thread starts, so they
// reach only the wait below.
sigset_t BlockEndSignals();
// Prints the listening line and waits for a blocked signal or the seconds.
void ServeUntilEnd(const char* name, std::uint16_t port, const sigset_t& signals, long seconds);

}  // namespace loopback
