// httppeer: the loopback HTTP peer for the demo. Serves its built-in routes, a notice text at
// /notice and a 64 KiB file at /files/bonus.bin (ranges honoured) on 127.0.0.1 at the given
// port (or a free one), prints the port, until SIGINT or SIGTERM (or --seconds S have passed).

#include "tools/httppeer/HttpPeer.h"
#include "tools/loopback/PeerMain.h"

int main(int argc, char** argv) {
  loopback::PeerArgs args;
  if (const auto exit = loopback::ParseArgs(argc, argv, "httppeer", args)) return *exit;
  const sigset_t signals = loopback::BlockEndSignals();  // before the peer's threads start

  httppeer::HttpPeer peer(args.port);
  peer.Route("/notice", {200, "大厅公告: welcome, fetched over HTTP"});
  httppeer::HttpPeer::Reply file;
  file.generated = 64 * 1024;
  peer.Route("/files/bonus.bin", file);
  loopback::ServeUntilEnd("httppeer", peer.Port(), signals, args.seconds);
  return 0;
}
