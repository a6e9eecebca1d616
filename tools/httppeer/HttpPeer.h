#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port for the web tests, the benchmarks
// and the demo. Each connection is served on a thread of its own (keep-alive honoured), so a
// stalled reply never holds up another. Requests are bounded in size and time. Built-in routes:
//   /ok        200 "hello 世界"          /missing   404 "not here"
//   /empty     200 with no body         /to-file   302 to file:///etc/hostname
//   /to-ok     302 to /ok               anything else: 404 "no route"
// A 200 reply honours "Range: bytes=N-" unless its route says otherwise: 206 with Content-Range
// from N, or 416 when N is at or past the end. With TLS material it speaks HTTPS instead.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httppeer {

using Headers = std::vector<std::pair<std::string, std::string>>;

class HttpPeer {
 public:
  struct Reply {
    Reply() = default;
    Reply(int s, std::string b, std::string l = "") : status(s), body(std::move(b)), location(std::move(l)) {}
    int status = 200;
    std::string body;
    std::string location;  // sent as a Location header when not empty
    std::string reason;    // the status line's phrase; "" is the standard one
    Headers headers;       // sent after the standard ones
    bool chunked = false;  // chunked transfer encoding, no Content-Length
    bool ranges = true;    // a 200 honours "Range: bytes=N-"
    std::uint64_t generated = 0;      // > 0: the body is this many bytes of GeneratedByte
    std::size_t pieceBytes = 0;       // > 0: the body goes out in pieces of this size...
    int pieceDelayMs = 0;             // ...with this pause before each
    std::size_t stallAfter = SIZE_MAX;  // body bytes sent before the reply stalls until the client leaves
  };

  struct Request {
    std::string method;
    std::string target;  // path and query as sent
    std::string path;    // without the query
    Headers headers;     // names as sent
    std::string body;
    // The first header of that name (case ignored), or "".
    std::string Header(std::string_view name) const;
  };

  struct Tls {
    std::string certificatePem;  // the leaf, then any intermediates
    std::string privateKeyPem;
  };

  // Listens at once (on `port`, 0: a free one) and serves on threads of its own. Throws
  // std::runtime_error on failure.
  explicit HttpPeer(std::uint16_t port = 0);
  explicit HttpPeer(Tls tls);
  ~HttpPeer();
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  std::uint16_t Port() const { return port_; }
  // "http://127.0.0.1:PORT" + path, "https://" with TLS; `host` replaces the address.
  std::string Url(std::string_view path, std::string_view host = "127.0.0.1") const;
  // Adds or replaces a route. Safe to call from any thread.
  void Route(const std::string& path, Reply reply);
  // Requests answered so far. Safe to call from any thread.
  int RequestCount() const { return requests_.load(); }
  // Every request received so far, in order. Safe to call from any thread.
  std::vector<Request> Requests() const;
  // Stops serving, ends every connection and joins the threads; idempotent.
  void Stop();

  // The byte at `offset` of a generated body.
  static std::uint8_t GeneratedByte(std::uint64_t offset) {
    return static_cast<std::uint8_t>((offset * 131 + (offset >> 12)) & 0xFF);
  }

 private:
  struct Conn;
  void Listen(std::uint16_t port);
  void Serve();
  void ServeConnection(int fd);
  bool Answer(Conn& c, const Request& request);
  Reply Lookup(const std::string& path);

  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  void* sslCtx_ = nullptr;  // SSL_CTX when serving TLS
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::map<std::string, Reply> routes_;  // guarded by mutex_
  std::vector<Request> log_;             // guarded by mutex_
  std::list<std::thread> connections_;   // guarded by mutex_
  std::thread thread_;
};

// A loopback port whose listener never accepts and whose queue is full, so a connect to it
// stays pending until the client gives up: the connect time-out's peer.
class NeverAccepting {
 public:
  NeverAccepting();
  ~NeverAccepting();
  NeverAccepting(const NeverAccepting&) = delete;
  NeverAccepting& operator=(const NeverAccepting&) = delete;
  std::uint16_t Port() const { return port_; }
  std::string Url(std::string_view path) const;

 private:
  int listenFd_ = -1;
  std::vector<int> fillers_;
  std::uint16_t port_ = 0;
};

}  // namespace httppeer
