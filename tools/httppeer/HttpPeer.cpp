/*
 * Serves HTTP/1.1 on loopback with sockets and poll. Listen opens the socket and a wake pipe and
 * starts Serve, which accepts clients and gives each one a thread running ServeConnection. That
 * thread parses requests out of a Conn's buffer, logs them and has Answer write the route's reply,
 * until the client leaves, sends something malformed or asks to close. Routes, request log and
 * thread list are shared under mutex_. Stop writes one byte to the wake pipe and nobody reads it,
 * so the pipe stays readable for each thread's poll. NeverAccepting stands apart: it fills a
 * listener's queue so that later connects hang.
 */
#include "tools/httppeer/HttpPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace httppeer {
namespace {

constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;
constexpr int kIdleMs = 5000;  // a connection silent this long is closed
// Length of one poll in Conn::WaitFor, and so the step in which idle time is counted: 5000 / 100
// gives 50 silent polls before a connection is given up.
constexpr int kTickMs = 100;

const char* StandardReason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// matter too: tolower is undefined for a negative char.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "bytes=N-" (the only form the clients here send); false for anything else.
bool ParseRangeStart(std::string_view v, std::uint64_t& start) {
  v = Trim(v);
  if (!v.starts_with("bytes=") || !v.ends_with("-")) return false;
  // The prefix and the dash take 7 characters, so "bytes=100-" (10 long) leaves the 3 of "100".
  // Both tests above passed, so the size is at least 7 and the subtraction cannot wrap.
  // "bytes=0-99" and "bytes=-500" were turned away there, and Answer then sends the whole body.
  v = v.substr(6, v.size() - 7);
  const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), start);
  return ec == std::errc() && p == v.data() + v.size() && !v.empty();
}

// Always throws, so callers need no return after it. Whatever they own must be released first, as
// `fail` does below.
void ThrowSsl(const std::string& what) {
  char buf[256];
  ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
  throw std::runtime_error("httppeer: " + what + ": " + buf);
}

// Builds the context from PEM text held in memory; the caller owns the result. The certificate
// goes in before the key, so that OpenSSL can reject a key that does not belong to it.
SSL_CTX* MakeServerContext(const HttpPeer::Tls& tls) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) ThrowSsl("cannot make a TLS context");
  auto fail = [&](const char* what) {
    SSL_CTX_free(ctx);
    ThrowSsl(what);
  };
  BIO* certs = BIO_new_mem_buf(tls.certificatePem.data(), static_cast<int>(tls.certificatePem.size()));
  X509* leaf = PEM_read_bio_X509(certs, nullptr, nullptr, nullptr);
  const bool leafOk = leaf && SSL_CTX_use_certificate(ctx, leaf) == 1;
  // The context took its own reference to the leaf, so this one is released whether or not that
  // worked. The extra certificates below are handed over instead and must not be freed here.
  X509_free(leaf);
  while (leafOk) {
    X509* extra = PEM_read_bio_X509(certs, nullptr, nullptr, nullptr);
    if (!extra) break;
    SSL_CTX_add_extra_chain_cert(ctx, extra);  // the context owns it now
  }
  BIO_free(certs);
  ERR_clear_error();  // the loop ends on a "no start line" error
  if (!leafOk) fail("bad certificate");
  BIO* keyBio = BIO_new_mem_buf(tls.privateKeyPem.data(), static_cast<int>(tls.privateKeyPem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
  BIO_free(keyBio);
  const bool keyOk = key && SSL_CTX_use_PrivateKey(ctx, key) == 1;
  EVP_PKEY_free(key);
  if (!keyOk) fail("bad private key");
  // With partial writes SSL_write may return after part of the data, and WriteAll moves on by that
  // much. The second mode lets a retried write come from another buffer address.
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  return ctx;
}

}  // namespace

std::string HttpPeer::Request::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualNoCase(k, name)) return v;
  // A missing header and an empty one look the same to callers; for Content-Length,
  // ServeConnection takes both to mean no body.
  return "";
}

// One connection: a non-blocking socket, optionally under TLS, read and written through poll
// so that Stop (the wake pipe) ends every wait.
struct HttpPeer::Conn {
  int fd = -1;
  int wake = -1;
  SSL* ssl = nullptr;
  std::string pending;  // bytes read past the current request

  // Says goodbye to a TLS client without waiting for its answer. The socket is not closed here:
  // ServeConnection does that after this has run, because SSL_shutdown still writes to it.
  ~Conn() {
    if (ssl) {
      SSL_shutdown(ssl);
      SSL_free(ssl);
    }
  }

  // Waits for `events` on the socket; false on stop or after kIdleMs when `idleLimit`.
  bool WaitFor(short events, bool idleLimit) const {
    for (int waited = 0;;) {
      pollfd p[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
      const int n = poll(p, 2, kTickMs);
      if (n < 0 && errno != EINTR) return false;
      // The wake pipe is checked before the socket, so a stop wins even while the client keeps
      // sending.
      if (p[1].revents != 0) return false;
      // An error or hang-up on the socket also counts as ready; the read or write that follows
      // then reports it.
      if (n > 0 && p[0].revents != 0) return true;
      waited += kTickMs;
      if (idleLimit && waited >= kIdleMs) return false;
    }
  }

  // Bytes read (> 0), or 0 when the connection ended, went idle or the peer stops.
  std::size_t ReadSome(char* out, std::size_t max) {
    while (true) {
      if (ssl) {
        const int n = SSL_read(ssl, out, static_cast<int>(max));
        if (n > 0) return static_cast<std::size_t>(n);
        const int err = SSL_get_error(ssl, n);
        // TLS may need to write in order to read, so the wait follows what SSL_read asked for, not
        // the direction of the call. WriteAll and Handshake do the same.
        if (err == SSL_ERROR_WANT_READ ? !WaitFor(POLLIN, true)
                                       : err != SSL_ERROR_WANT_WRITE || !WaitFor(POLLOUT, true))
          return 0;
        continue;
      }
      const ssize_t n = recv(fd, out, max, 0);
      if (n > 0) return static_cast<std::size_t>(n);
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) return 0;
      if (!WaitFor(POLLIN, true)) return 0;
    }
  }

  // False when the client went away or the peer stops. A client that does not read (a paused
  // transfer) is waited for without a limit.
  bool WriteAll(std::string_view data) {
    while (!data.empty()) {
      if (ssl) {
        // The cap of 1 MiB keeps the length within int; the loop sends the rest.
        const int n = SSL_write(ssl, data.data(), static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20)));
        if (n > 0) {
          data.remove_prefix(static_cast<std::size_t>(n));
          continue;
        }
        const int err = SSL_get_error(ssl, n);
        if (err == SSL_ERROR_WANT_WRITE ? !WaitFor(POLLOUT, false)
                                        : err != SSL_ERROR_WANT_READ || !WaitFor(POLLIN, false))
          return false;
        continue;
      }
      // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
      // would end the whole process.
      const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n > 0) {
        data.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (!WaitFor(POLLOUT, false)) return false;
    }
    return true;
  }

  bool Handshake(SSL_CTX* ctx) {
    ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    while (true) {
      const int n = SSL_accept(ssl);
      if (n == 1) return true;
      const int err = SSL_get_error(ssl, n);
      if (err == SSL_ERROR_WANT_READ ? !WaitFor(POLLIN, true)
                                     : err != SSL_ERROR_WANT_WRITE || !WaitFor(POLLOUT, true)) {
        ERR_clear_error();
        return false;  // an untrusting client hangs up here
      }
    }
  }

  // Pauses up to `ms`; false when the peer stops meanwhile.
  bool Sleep(int ms) const {
    pollfd p{wake, POLLIN, 0};
    // Only a poll that times out returns 0, so a byte in the wake pipe gives false at once.
    return poll(&p, 1, ms) == 0;
  }

  // Fills `pending` to at least `n` bytes; false when the connection ends first.
  bool Need(std::size_t n) {
    char buffer[16384];
    while (pending.size() < n) {
      const std::size_t got = ReadSome(buffer, sizeof buffer);
      if (got == 0) return false;
      pending.append(buffer, got);
    }
    return true;
  }

  // The next line of `pending` (CRLF taken off); false when the connection ends first.
  bool Line(std::string& line, std::size_t cap) {
    char buffer[16384];
    std::size_t end;
    // The search runs before the cap test, so body bytes already buffered behind a complete line
    // do not count against a small cap, such as the 64 used for chunk sizes.
    while ((end = pending.find("\r\n")) == std::string::npos) {
      if (pending.size() > cap) return false;
      const std::size_t got = ReadSome(buffer, sizeof buffer);
      if (got == 0) return false;
      pending.append(buffer, got);
    }
    line = pending.substr(0, end);
    pending.erase(0, end + 2);
    return true;
  }
};

HttpPeer::HttpPeer(std::uint16_t port) {
  routes_ = {{"/ok", {200, "hello 世界", ""}},
             {"/missing", {404, "not here", ""}},
             {"/empty", {200, "", ""}},
             {"/to-file", {302, "", "file:///etc/hostname"}},
             {"/to-ok", {302, "", "/ok"}}};
  // Comes after the routes are set, since it starts the thread that leads to their first readers;
  // that is why they are filled without the lock.
  Listen(port);
}

HttpPeer::HttpPeer(Tls tls) {
  sslCtx_ = MakeServerContext(tls);
  try {
    routes_ = {{"/ok", {200, "hello 世界", ""}}};
    Listen(0);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the context has to be freed here.
    SSL_CTX_free(static_cast<SSL_CTX*>(sslCtx_));
    throw;
  }
}

void HttpPeer::Listen(std::uint16_t port) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  socklen_t len = sizeof addr;
  // With port 0 the kernel picks one, and getsockname writes it back into addr for port_ below.
  // The pipe is made here too, because Serve polls it from its first pass.
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 64) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
      pipe2(wakeFds_, O_CLOEXEC) != 0) {
    // Taken before Stop, whose close calls may change errno. No thread runs yet, so Stop just
    // closes the descriptors that were opened.
    const std::string reason = std::strerror(errno);
    Stop();
    throw std::runtime_error("httppeer: cannot listen: " + reason);
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

HttpPeer::~HttpPeer() {
  Stop();
  if (sslCtx_) SSL_CTX_free(static_cast<SSL_CTX*>(sslCtx_));
}

std::string HttpPeer::Url(std::string_view path, std::string_view host) const {
  return std::string(sslCtx_ ? "https://" : "http://") + std::string(host) + ":" + std::to_string(port_) +
         std::string(path);
}

void HttpPeer::Route(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(reply);
}

std::vector<HttpPeer::Request> HttpPeer::Requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void HttpPeer::Stop() {
  if (thread_.joinable()) {
    const char wake = 'x';
    [[maybe_unused]] const ssize_t n = write(wakeFds_[1], &wake, 1);
    thread_.join();
  }
  // No new connection starts once the accept thread is gone.
  std::list<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    // The list is moved out so that the joins happen without the lock: a connection thread may
    // still need mutex_ to log a request or look up a route, and joining it while holding the lock
    // would deadlock.
    connections.swap(connections_);
  }
  for (auto& t : connections) t.join();
  // Closed only after the joins, since the threads poll these descriptors until they end. The -1
  // makes a second Stop harmless.
  for (int* fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void HttpPeer::Serve() {
  while (true) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    // The new socket must be non-blocking: Conn tries each read or write first and goes to poll on
    // EAGAIN, where a stop can reach it.
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, fd] { ServeConnection(fd); });
  }
}

// Returns a copy, so Route may replace the entry while a long reply is still going out.
HttpPeer::Reply HttpPeer::Lookup(const std::string& path) {
  std::lock_guard lock(mutex_);
  const auto it = routes_.find(path);
  return it != routes_.end() ? it->second : Reply{404, "no route", ""};
}

// Runs on the connection's own thread and owns fd. Leaving the loop by any break ends the
// connection; no error reply is sent for a malformed request.
void HttpPeer::ServeConnection(int fd) {
  {
    Conn c;
    c.fd = fd;
    c.wake = wakeFds_[0];
    if (!sslCtx_ || c.Handshake(static_cast<SSL_CTX*>(sslCtx_))) {
      while (true) {
        Request r;
        std::string line;
        if (!c.Line(line, kMaxHeadBytes)) break;
        if (line.empty()) continue;  // stray CRLF between requests
        const std::size_t sp1 = line.find(' ');
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which gives the target "/a?x=1"
        // and the path "/a". A line with fewer than two spaces ends the connection.
        const std::size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
        if (sp2 == std::string::npos) break;
        r.method = line.substr(0, sp1);
        r.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        r.path = r.target.substr(0, r.target.find('?'));
        // Line limits one line at a time; this sum limits the head as a whole, so many short
        // headers cannot grow it without end.
        std::size_t headBytes = line.size();
        bool headOk = true;
        while ((headOk = c.Line(line, kMaxHeadBytes)) && !line.empty()) {
          headBytes += line.size();
          const std::size_t colon = line.find(':');
          if (colon == std::string::npos || headBytes > kMaxHeadBytes) {
            headOk = false;
            break;
          }
          r.headers.emplace_back(line.substr(0, colon), std::string(Trim(std::string_view(line).substr(colon + 1))));
        }
        if (!headOk) break;
        // Such a client may hold its body back until it sees this interim reply, so it has to go
        // out before the body is read.
        if (EqualNoCase(r.Header("Expect"), "100-continue") && !c.WriteAll("HTTP/1.1 100 Continue\r\n\r\n")) break;
        bool bodyOk = true;
        // Chunked encoding takes precedence: a Content-Length sent along with it is not looked at.
        if (EqualNoCase(r.Header("Transfer-Encoding"), "chunked")) {
          while ((bodyOk = c.Line(line, 64))) {
            std::size_t size = 0;
            const auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
            // The body never exceeds the limit, so the subtraction cannot wrap. Parsing stops at
            // the first character that is not a hex digit, so "1a;x" gives 26 and the extension is
            // ignored.
            if (ec != std::errc() || size > kMaxBodyBytes - r.body.size()) {
              bodyOk = false;
              break;
            }
            if (size == 0) {
              // Trailer lines after the last chunk are read and dropped, up to the empty line, so
              // that the next request starts at the right byte.
              while ((bodyOk = c.Line(line, kMaxHeadBytes)) && !line.empty()) {
              }
              break;
            }
            // The 2 are the CRLF behind the chunk's data: a chunk of 26 bytes needs 28 in the
            // buffer, of which 26 are kept and 28 erased.
            if (!(bodyOk = c.Need(size + 2))) break;
            r.body.append(c.pending, 0, size);
            c.pending.erase(0, size + 2);
          }
        } else if (const std::string length = r.Header("Content-Length"); !length.empty()) {
          std::size_t size = 0;
          const auto [p, ec] = std::from_chars(length.data(), length.data() + length.size(), size);
          bodyOk = ec == std::errc() && size <= kMaxBodyBytes && c.Need(size);
          if (bodyOk) {
            r.body = c.pending.substr(0, size);
            c.pending.erase(0, size);
          }
        }
        if (!bodyOk) break;
        {
          // Logged before the reply, so a client that has its answer will find its request in
          // Requests(). The lock ends with this block because Answer takes the same mutex in
          // Lookup.
          std::lock_guard lock(mutex_);
          log_.push_back(r);
        }
        if (!Answer(c, r) || EqualNoCase(r.Header("Connection"), "close")) break;
      }
    }
  }
  // The inner block has ended, so Conn's TLS farewell went out while fd was still open.
  close(fd);
}

// Returns false when the connection can no longer be used, which makes ServeConnection close it;
// true leaves it open for another request.
bool HttpPeer::Answer(Conn& c, const Request& request) {
  Reply reply = Lookup(request.path);
  ++requests_;
  const std::uint64_t total = reply.generated > 0 ? reply.generated : reply.body.size();
  std::uint64_t from = 0, length = total;
  std::string rangeHeader;
  std::uint64_t start = 0;
  if (reply.status == 200 && reply.ranges && ParseRangeStart(request.Header("Range"), start)) {
    // With a total of 65536, "bytes=65000-" gives 206, a length of 536 and "bytes
    // 65000-65535/65536", while a start of 65536 gives 416 and no body. An empty body has no valid
    // start, so even 0 gives 416.
    if (start >= total) {
      reply.status = 416;
      rangeHeader = "Content-Range: bytes */" + std::to_string(total) + "\r\n";
      length = 0;
    } else {
      reply.status = 206;
      from = start;
      length = total - start;
      rangeHeader = "Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(total - 1) + "/" +
                    std::to_string(total) + "\r\n";
    }
  }
  const bool head = request.method == "HEAD";
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                    (reply.reason.empty() ? StandardReason(reply.status) : reply.reason) + "\r\n";
  if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
  out += "Content-Type: text/plain; charset=utf-8\r\n" + rangeHeader;
  out += reply.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(length) + "\r\n";
  for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
  out += "\r\n";
  if (!c.WriteAll(out)) return false;
  // HEAD gets the same headers as GET, including the length of the body that is not sent.
  if (head) return true;

  const std::size_t piece = reply.pieceBytes > 0 ? reply.pieceBytes : 64 * 1024;
  std::string block;
  std::uint64_t sent = 0;
  while (sent < length) {
    if (sent >= reply.stallAfter) {
      // Hold the connection, sending nothing, until the client gives up or the peer stops.
      while (c.Sleep(kTickMs)) {
        pollfd p{c.fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) continue;
        char sink[4096];
        const ssize_t got = recv(c.fd, sink, sizeof sink, 0);
        // A receive of 0 means the client closed. Anything it sends meanwhile is thrown away, as
        // no further request is read from this connection.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;
      }
      return false;
    }
    std::uint64_t n = std::min<std::uint64_t>(piece, length - sent);
    // Shortens the piece that would pass the stall point: with pieces of 1000 and a stall after
    // 2500, the client gets 1000, 1000 and 500 bytes, then silence.
    if (reply.stallAfter != SIZE_MAX) n = std::min<std::uint64_t>(n, reply.stallAfter - sent);
    const std::uint64_t at = from + sent;
    if (reply.generated > 0) {
      block.resize(static_cast<std::size_t>(n));
      // Computed from the offset in the whole body, so a ranged reply carries the same bytes as
      // that part of a full one.
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(GeneratedByte(at + i));
    } else {
      block.assign(reply.body, static_cast<std::size_t>(at), static_cast<std::size_t>(n));
    }
    if (reply.pieceDelayMs > 0 && !c.Sleep(reply.pieceDelayMs)) return false;
    if (reply.chunked) {
      char size[32];
      const auto res = std::to_chars(size, size + sizeof size, block.size(), 16);
      block.insert(0, std::string(size, res.ptr) + "\r\n");
      block += "\r\n";
    }
    if (!c.WriteAll(block)) return false;
    // Counts body bytes only; block may by now hold the chunk framing as well.
    sent += n;
  }
  if (reply.chunked && !c.WriteAll("0\r\n\r\n")) return false;
  return true;
}

NeverAccepting::NeverAccepting() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 0) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error(std::string("httppeer: cannot listen: ") + std::strerror(errno));
  port_ = ntohs(addr.sin_port);
  // Fill the accept queue: further connection attempts get no answer at all.
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, because a connect that finds the queue full would otherwise hang this
    // constructor.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) break;
    connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Kept open until the destructor, so that they go on occupying the queue.
    fillers_.push_back(fd);
  }
  usleep(20000);  // let the kernel complete the fillers' handshakes
}

NeverAccepting::~NeverAccepting() {
  for (int fd : fillers_) close(fd);
  if (listenFd_ >= 0) close(listenFd_);
}

std::string NeverAccepting::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace httppeer
