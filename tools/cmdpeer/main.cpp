// cmdpeer: a loopback peer of the command socket for the demo. Listens on 127.0.0.1 at the
// given port (or a free one), prints the port and sends every command frame it receives back
// to its client, until SIGINT or SIGTERM (or --seconds S have passed).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tools/cmdpeer/Peer.h"

namespace {
void Usage() { std::fprintf(stderr, "usage: cmdpeer [PORT] [--seconds S]\n"); }
}  // namespace

int main(int argc, char** argv) {
  long port = 0;
  long seconds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    char* end = nullptr;
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::strtol(argv[++i], &end, 10);
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      port = std::strtol(argv[i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) {
        Usage();
        return 2;
      }
    }
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the peer's thread starts

  cmdpeer::Peer peer(static_cast<std::uint16_t>(port));
  peer.Echo(true);
  std::printf("cmdpeer listening on 127.0.0.1:%u\n", peer.Port());
  std::fflush(stdout);

  if (seconds > 0) {
    timespec limit{seconds, 0};
    sigtimedwait(&signals, nullptr, &limit);
  } else {
    int received = 0;
    sigwait(&signals, &received);
  }
  return 0;
}
