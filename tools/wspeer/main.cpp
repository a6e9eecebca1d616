// wspeer: a loopback WebSocket peer of the message protocol for the demo. Listens on
// ws://127.0.0.1 at the given port (or a free one), prints the port, pushes a welcome message
// to each client that connects and echoes requests, until SIGINT or SIGTERM (or --seconds S).
#include <cstring>
#include <optional>

#include "tools/loopback/PeerMain.h"
#include "tools/wspeer/Peer.h"

int main(int argc, char** argv) {
  loopback::PeerArgs args;
  if (const auto exit = loopback::ParseArgs(argc, argv, "wspeer", args)) return *exit;
  const sigset_t signals = loopback::BlockEndSignals();  // before the peer's thread starts

  wspeer::Peer peer(std::nullopt, args.port);
  const char welcome[] = "welcome";
  peer.Welcome(wspeer::Peer::Bytes(welcome, welcome + std::strlen(welcome)));
  loopback::ServeUntilEnd("wspeer", peer.Port(), signals, args.seconds);
  return 0;
}
