/*
 * Runs Util::HttpWebRequest against a loopback HTTP peer and records which of its two callbacks
 * receives what. A request that gets an HTTP answer calls exactly one callback: the first for a
 * body of a successful reply, the second for an error page or an empty body. A request that gets
 * no usable answer raises std::runtime_error and calls neither.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "startup/Util.h"
#include "tools/httppeer/HttpPeer.h"
#include "UtilFixture.h"

namespace utiltest {
namespace {

using hostcore::Util;

struct Outcome {
  std::vector<std::string> responses, errors;
};

// The lambdas write into a local by reference, so this relies on HttpWebRequest calling them
// before it returns.
Outcome Request(const std::string& url) {
  Outcome o;
  Util::HttpWebRequest(
      url, [&](const std::string& t) { o.responses.push_back(t); }, [&](const std::string& t) { o.errors.push_back(t); });
  return o;
}

// A loopback port nobody listens on: bound, then closed.
std::uint16_t ClosedPort() {
  // Binding to port 0 lets the kernel choose a free port, which getsockname then reads back; after
  // the close a connection to it is refused.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

TEST(WebTest, ResponsesReachExactlyOneCallback) {
  httppeer::HttpPeer peer;
  const struct {
    const char* path;
    std::vector<std::string> responses, errors;
  } cases[] = {
      {"/ok", {"hello 世界"}, {}},
      {"/to-ok", {"hello 世界"}, {}},
      {"/missing", {}, {"not here"}},
      {"/empty", {}, {"Response Stream is Null!!!"}},
  };
  for (const auto& c : cases) {
    const Outcome o = Request(peer.Url(c.path));
    EXPECT_EQ(o.responses, c.responses) << c.path;
    EXPECT_EQ(o.errors, c.errors) << c.path;
  }
  // A failure status with an empty body reports the same text as the empty reply above.
  peer.Route("/gone", {500, "", ""});
  EXPECT_EQ(Request(peer.Url("/gone")).errors, std::vector<std::string>{"Response Stream is Null!!!"});
}

TEST(WebTest, RequestsWithoutResponseRaiseAndCallNothing) {
  httppeer::HttpPeer peer;
  const std::string urls[] = {
      "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok",
      peer.Url("/to-file"),
      "file:///etc/hostname",
      "ftp://127.0.0.1/x",
      "no url at all",
  };
  // The flag is reset for each URL, so a callback that ran before the exception is caught as well.
  for (const std::string& url : urls) {
    bool called = false;
    EXPECT_THROW(Util::HttpWebRequest(
                     url, [&](const std::string&) { called = true; }, [&](const std::string&) { called = true; }),
                 std::runtime_error)
        << url;
    EXPECT_FALSE(called) << url;
  }
}

// The body is capped at 64 MiB while it arrives: one byte more aborts the transfer.
TEST(WebTest, BodyPastTheCapRaisesAndCallsNothing) {
  httppeer::HttpPeer peer;
  // That is 67,108,865 bytes.
  peer.Route("/huge", {200, std::string((std::size_t{64} << 20) + 1, 'b'), ""});
  bool called = false;
  EXPECT_THROW(Util::HttpWebRequest(
                   peer.Url("/huge"), [&](const std::string&) { called = true; },
                   [&](const std::string&) { called = true; }),
               std::runtime_error);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace utiltest
