/*
 * Gives the peer programs a common command line, signal set-up and wait for the end.
 * BlockEndSignals must run before other threads start, since they inherit the mask; ServeUntilEnd
 * then picks up the blocked SIGINT or SIGTERM without a handler.
 */
#include "tools/loopback/PeerMain.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace loopback {

std::optional<int> ParseArgs(int argc, char** argv, const char* name, PeerArgs& out) {
  const auto usage = [name] { std::fprintf(stderr, "usage: %s [PORT] [--seconds S]\n", name); };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    char* end = nullptr;
    // A trailing --seconds without a value fails this test and falls to the port branch, which
    // prints the usage and returns 2.
    if (arg == "--seconds" && i + 1 < argc) {
      out.seconds = std::strtol(argv[++i], &end, 10);
    } else if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    } else {
      const long port = std::strtol(argv[i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) {
        usage();
        return 2;
      }
      out.port = static_cast<std::uint16_t>(port);
    }
  }
  return std::nullopt;
}

sigset_t BlockEndSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

void ServeUntilEnd(const char* name, std::uint16_t port, const sigset_t& signals, long seconds) {
  std::printf("%s listening on 127.0.0.1:%u\n", name, port);
  std::fflush(stdout);
  if (seconds > 0) {
    timespec limit{seconds, 0};
    sigtimedwait(&signals, nullptr, &limit);
  } else {
    int received = 0;
    sigwait(&signals, &received);
  }
}

}  // namespace loopback
