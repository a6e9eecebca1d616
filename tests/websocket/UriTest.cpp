// WebSocket URIs as the transport takes them apart, and as the log shows them.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/WebSocket.h"
#include "engine/WebSocketUri.h"

namespace {

using engine::WebSocketUri;

struct Case {
  std::string text;
  bool secure;
  std::string host;
  int port;
  std::string target, hostHeader;
};

TEST(WebSocketUriTest, ParsesWsAndWssAndRefusesTheRest) {
  const Case cases[] = {
      {"ws://127.0.0.1:8080/hall?token=1", false, "127.0.0.1", 8080, "/hall?token=1", "127.0.0.1:8080"},
      {"WSS://Example.com", true, "Example.com", 443, "/", "Example.com"},
      {"wss://user:secret@example.com:443/a#frag", true, "example.com", 443, "/a", "example.com"},
      {"ws://[::1]:9/x", false, "::1", 9, "/x", "[::1]:9"},
      {"ws://h?only=query", false, "h", 80, "/?only=query", "h"},
  };
  for (const Case& c : cases) {
    const std::optional<WebSocketUri> uri = WebSocketUri::Parse(c.text);
    ASSERT_TRUE(uri.has_value()) << c.text;
    EXPECT_EQ(uri->secure, c.secure) << c.text;
    EXPECT_EQ(uri->host, c.host) << c.text;
    EXPECT_EQ(uri->port, c.port) << c.text;
    EXPECT_EQ(uri->target, c.target) << c.text;
    EXPECT_EQ(uri->hostHeader, c.hostHeader) << c.text;
  }
  for (const char* refused : {"ws://h:0/", "ws://h:65536/", "ws://h:/", "ws://h:8a/", "ws:///path", "http://h/",
                              "ws://h /", "ws://h/\n", "ws://[::1/", "ws://[::1]x/", "127.0.0.1:5001", ""})
    EXPECT_FALSE(WebSocketUri::Parse(refused).has_value()) << refused;
}

// User-info and query may carry tokens: the log never shows them.
TEST(WebSocketUriTest, TheLoggedFormDropsUserInfoQueryAndFragment) {
  const std::pair<std::string, std::string> cases[] = {
      {"wss://user:secret@example.com:8443/hall?token=abc#x", "wss://example.com:8443/hall"},
      {"ws://127.0.0.1:5/", "ws://127.0.0.1:5/"},
      {"ws://h?token=abc", "ws://h"},
      {"not a uri?token=abc", "not a uri"},
      {"h?token=abc://x", "h"},
      {":#://", ":"},
  };
  for (const auto& [text, logged] : cases) EXPECT_EQ(WebSocketUri::ForLog(text), logged) << text;
}

// What an error event stands for in the scripts' texts.
TEST(WebSocketErrorTextTest, NoneEmptyOrAMessage) {
  EXPECT_EQ(engine::WebSocket::ErrorText(std::nullopt), "error!");
  EXPECT_EQ(engine::WebSocket::ErrorText(engine::WebSocketException{"", "Kind: \n  at read"}), "Kind: \n  at read");
  EXPECT_EQ(engine::WebSocket::ErrorText(engine::WebSocketException{"reset", "Kind: reset"}), "reset");
}

}  // namespace
