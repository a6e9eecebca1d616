#pragma once
#include <string>
#include <system_error>

namespace mom {

// The platform's name of a socket error ("ConnectionRefused", "TimedOut", ...), from one table
// of errno values; errors outside it are "SocketError".
std::string SocketErrorName(const std::error_code& error);

}  // namespace mom
