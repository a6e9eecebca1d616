/*
 * Splits a URI into scheme, authority and rest by slicing views of the caller's text, then checks
 * and copies the pieces into owned strings. Parse and ForLog share the splitting and the removal
 * of user-info, but only Parse validates the scheme, host and port. The views are valid only while
 * the input text lives, so neither function returns one.
 */
#include "engine/WebSocketUri.h"

#include <charconv>

#include "engine/Ascii.h"

namespace engine {
namespace {

struct Split {
  std::string_view scheme, authority, rest;  // rest: path, query and fragment
};

std::optional<Split> SplitUri(std::string_view text) {
  const std::size_t colon = text.find("://");
  // A "://" after a path, query or fragment has begun is no scheme's end.
  if (colon == std::string_view::npos || text.substr(0, colon).find_first_of("/?#") != std::string_view::npos)
    return std::nullopt;
  Split s;
  s.scheme = text.substr(0, colon);
  std::string_view after = text.substr(colon + 3);
  const std::size_t end = after.find_first_of("/?#");
  s.authority = after.substr(0, end);
  s.rest = end == std::string_view::npos ? std::string_view() : after.substr(end);
  return s;
}

std::string_view WithoutUserInfo(std::string_view authority) {
  // The last '@' counts: in "a@b@host" the host is "host".
  const std::size_t at = authority.rfind('@');
  return at == std::string_view::npos ? authority : authority.substr(at + 1);
}

}  // namespace

std::optional<WebSocketUri> WebSocketUri::Parse(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
  const std::optional<Split> split = SplitUri(text);
  if (!split) return std::nullopt;
  WebSocketUri uri;
  const std::string scheme = AsciiLower(split->scheme);
  if (scheme == "wss") {
    uri.secure = true;
  } else if (scheme != "ws") {
    return std::nullopt;
  }
  std::string_view hostPort = WithoutUserInfo(split->authority);
  std::string_view host;
  std::string_view port;
  if (!hostPort.empty() && hostPort.front() == '[') {
    const std::size_t close = hostPort.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = hostPort.substr(1, close - 1);
    std::string_view after = hostPort.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else {
    // An IPv6 address without brackets fails here: "fe80::1" splits into host "fe80" and port
    // ":1", which is not a number.
    const std::size_t colon = hostPort.find(':');
    host = hostPort.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = hostPort.substr(colon + 1);
      if (port.empty()) return std::nullopt;
    }
  }
  if (host.empty() || host.find_first_of("[]@") != std::string_view::npos) return std::nullopt;
  const std::uint16_t defaultPort = uri.secure ? 443 : 80;
  uri.port = defaultPort;
  if (!port.empty()) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The number must use up the whole text: "80x" stops early, "0" and "65536" are out of range,
    // and a value too large for unsigned sets the error.
    if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
    uri.port = static_cast<std::uint16_t>(value);
  }
  uri.host = std::string(host);
  const bool v6 = uri.host.find(':') != std::string::npos;
  uri.hostHeader = v6 ? "[" + uri.host + "]" : uri.host;
  if (uri.port != defaultPort) uri.hostHeader += ":" + std::to_string(uri.port);
  std::string_view target = split->rest.substr(0, split->rest.find('#'));
  uri.target = target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
  return uri;
}

std::string WebSocketUri::ForLog(std::string_view text) {
  const std::optional<Split> split = SplitUri(text);
  if (!split) return std::string(text.substr(0, text.find_first_of("?#")));
  const std::string_view path = split->rest.substr(0, split->rest.find_first_of("?#"));
  return std::string(split->scheme) + "://" + std::string(WithoutUserInfo(split->authority)) + std::string(path);
}

}  // namespace engine
