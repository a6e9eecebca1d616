#pragma once
// A ws:// or wss:// URI taken apart for connecting: host (IPv6 without brackets), port (the
// scheme's default when absent), the request target (path and query) and what may be logged.
// Stateless: safe to call from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WebSocketUri {
  bool secure = false;
  std::string host;
  std::uint16_t port = 0;
  std::string target;  // "/" when the URI has no path
  std::string hostHeader;  // host, with the port when it is not the default

  // Nothing for anything but a well-formed ws or wss URI with a host; control characters,
  // blanks and a bad port are refused. User-info is accepted and dropped.
  static std::optional<WebSocketUri> Parse(std::string_view text);
  // The URI without user-info, query and fragment, which may carry tokens; for log lines.
  static std::string ForLog(std::string_view text);
};

}  // namespace engine
