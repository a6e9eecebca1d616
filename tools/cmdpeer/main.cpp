// cmdpeer: a loopback peer of the command socket for the demo. Listens on 127.0.0.1 at the
// given port (or a free one), prints the port and sends every command frame it receives back
// to its client, until SIGINT or SIGTERM (or --seconds S have passed).
#include "tools/cmdpeer/Peer.h"
#include "tools/loopback/PeerMain.h"

int main(int argc, char** argv) {
  loopback::PeerArgs args;
  if (const auto exit = loopback::ParseArgs(argc, argv, "cmdpeer", args)) return *exit;
  const sigset_t signals = loopback::BlockEndSignals();  // before the peer's thread starts

  cmdpeer::Peer peer(args.port);
  peer.Echo(true);
  loopback::ServeUntilEnd("cmdpeer", peer.Port(), signals, args.seconds);
  return 0;
}
