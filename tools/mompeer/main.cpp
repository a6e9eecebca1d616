// mompeer: a loopback peer of the message protocol for the demo. Listens on 127.0.0.1 at the
// given port (or a free one), prints the port, pushes a welcome message to each client that
// connects and echoes requests, until SIGINT or SIGTERM (or --seconds S have passed).
#include <cstring>

#include "tools/loopback/PeerMain.h"
#include "tools/mompeer/Peer.h"

int main(int argc, char** argv) {
  loopback::PeerArgs args;
  if (const auto exit = loopback::ParseArgs(argc, argv, "mompeer", args)) return *exit;
  const sigset_t signals = loopback::BlockEndSignals();  // before the peer's thread starts

  mompeer::Peer peer(args.port);
  const char welcome[] = "welcome";
  peer.Welcome(mompeer::Peer::Bytes(welcome, welcome + std::strlen(welcome)));
  loopback::ServeUntilEnd("mompeer", peer.Port(), signals, args.seconds);
  return 0;
}
