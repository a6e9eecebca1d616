#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one connection at a time, each
// answered and closed. Requests are bounded in size and time. Built-in routes:
//   /ok        200 "hello 世界"          /missing   404 "not here"
//   /empty     200 with no body         /to-file   302 to file:///etc/hostname
//   /to-ok     302 to /ok               anything else: 404 "no route"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httppeer {

class HttpPeer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string location;  // sent as a Location header when not empty
  };

  // Listens at once and serves on a thread of its own. Throws std::runtime_error on failure.
  HttpPeer();
  ~HttpPeer();
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  std::uint16_t Port() const { return port_; }
  std::string Url(std::string_view path) const;
  // Adds or replaces a route. Safe to call from any thread.
  void Route(const std::string& path, Reply reply);
  // Requests answered so far. Safe to call from any thread.
  int RequestCount() const { return requests_.load(); }
  // Stops serving and joins the thread; idempotent.
  void Stop();

 private:
  void Serve();
  void Answer(int fd);
  Reply Lookup(const std::string& path);

  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::map<std::string, Reply> routes_;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace httppeer
