#include "net/mom/SocketErrorName.h"

#include <gtest/gtest.h>

#include <asio/error.hpp>
#include <cerrno>

namespace {

// "Connection failed, detail {0}" carries these names: the same errno reaches the client from
// asio's category or the standard ones, and anything outside the table has one fallback name.
TEST(SocketErrorName, NamesComeFromOneErrnoTable) {
  struct Case {
    std::error_code error;
    const char* name;
  };
  const Case cases[] = {
      {asio::error::connection_refused, "ConnectionRefused"},
      {asio::error::timed_out, "TimedOut"},
      {std::error_code(EHOSTUNREACH, std::system_category()), "HostUnreachable"},
      {std::error_code(ENETUNREACH, std::generic_category()), "NetworkUnreachable"},
      {asio::error::connection_reset, "ConnectionReset"},
      {std::error_code(EADDRNOTAVAIL, std::system_category()), "AddressNotAvailable"},
      {std::error_code(EPIPE, std::system_category()), "Shutdown"},
      {asio::error::eof, "Disconnecting"},
      {std::error_code(ENOENT, std::system_category()), "SocketError"},
      {asio::error::host_not_found, "SocketError"},  // a resolver code, not an errno
  };
  for (const Case& c : cases) EXPECT_EQ(mom::SocketErrorName(c.error), c.name) << c.error.message();
}

}  // namespace
