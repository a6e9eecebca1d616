#pragma once
// Which TLS servers the host trusts: the system's certificate store, plus at most one extra CA
// file (PEM) that a package may name for servers signed by its own authority. Every TLS client
// of the host (WebSocket, HTTP) takes its trust from here, so there is one place to configure
// it and none to switch verification off. Safe to call from any thread.

#include <string>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace engine {

class TlsTrust {
 public:
  TlsTrust() = delete;

  // The extra CA file; empty: the system store alone.
  static void SetCaFile(std::string path);
  static std::string CaFile();

  // Makes `ctx` verify its peers against the system store and the extra CA file. Answers false,
  // with the reason in `error`, when the extra file cannot be loaded: a client must then fail
  // its connection rather than fall back to a trust it was not given. Usable as the body of
  // an SSL-context callback of any TLS client library.
  static bool Apply(SSL_CTX* ctx, std::string& error);

  // Sends `host` as SNI (host names only, never addresses) and makes the handshake fail unless
  // the peer's certificate names `host`. Answers false when OpenSSL refuses the name.
  static bool ExpectHost(SSL* ssl, const std::string& host);
};

}  // namespace engine
