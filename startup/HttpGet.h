#pragma once
// The host's one blocking HTTP GET, on libcurl with the transfer core's trust: http and https
// only (redirects too), TLS verified, a fresh cookie store, time-outs and a body cap chosen
// by the caller. Safe to call from any thread; it blocks that thread.

#include <cstddef>
#include <string>

namespace hostcore {

struct HttpGetLimits {
  long connectMs = 10'000;
  long totalMs = 30'000;
  std::size_t maxBodyBytes = std::size_t{64} << 20;
};

struct HttpGetResponse {
  long status = 0;
  std::string body;  // as received
};

// Raises std::runtime_error (the library's reason, without the address) when no whole
// response arrives: no connection, a time-out, a body over the cap.
HttpGetResponse HttpGet(const std::string& url, const HttpGetLimits& limits);

}  // namespace hostcore
