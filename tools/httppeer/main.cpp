// httppeer: serves the loopback test routes until standard input closes.
#include <cstdio>
#include <iostream>
#include <string>

#include "tools/httppeer/HttpPeer.h"

int main() {
  try {
    httppeer::HttpPeer peer;
    std::printf("httppeer listening on %s\n", peer.Url("/").c_str());
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
