/*
 * Turns an error code into a name in three steps: end of stream first, then a scan of the errno
 * table, then a general fallback.
 */
#include "net/mom/SocketErrorName.h"

#include <asio/error.hpp>
#include <cerrno>

namespace mom {

namespace {
struct Row {
  int code;
  const char* name;
};
constexpr Row kNames[] = {
    {ECONNREFUSED, "ConnectionRefused"},   {ETIMEDOUT, "TimedOut"},
    {EHOSTUNREACH, "HostUnreachable"},     {ENETUNREACH, "NetworkUnreachable"},
    {ECONNRESET, "ConnectionReset"},       {EADDRNOTAVAIL, "AddressNotAvailable"},
    {ECONNABORTED, "ConnectionAborted"},   {ENETDOWN, "NetworkDown"},
    {ENETRESET, "NetworkReset"},           {EHOSTDOWN, "HostDown"},
    {ENOTCONN, "NotConnected"},            {EISCONN, "IsConnected"},
    {EPIPE, "Shutdown"},                   {ESHUTDOWN, "Shutdown"},
    {EADDRINUSE, "AddressAlreadyInUse"},   {EAFNOSUPPORT, "AddressFamilyNotSupported"},
    {EACCES, "AccessDenied"},              {EINVAL, "InvalidArgument"},
    {ENOBUFS, "NoBufferSpaceAvailable"},   {EMSGSIZE, "MessageSize"},
    {EINPROGRESS, "InProgress"},           {EALREADY, "AlreadyInProgress"},
    {EWOULDBLOCK, "WouldBlock"},           {ECANCELED, "OperationAborted"},
    {EINTR, "Interrupted"},                {ENOTSOCK, "NotSocket"},
};
}  // namespace

std::string SocketErrorName(const std::error_code& error) {
  // End of stream is asio's own error outside the system categories, so the table below could not
  // match it.
  if (error == asio::error::eof) return "Disconnecting";
  const auto& category = error.category();
  // Values are compared with errno only in these categories; in another category the same number
  // can mean something else.
  if (category == asio::system_category() || category == std::system_category() ||
      category == std::generic_category()) {
    // The first match wins. Where EAGAIN equals EWOULDBLOCK, as on Linux, both read "WouldBlock".
    for (const Row& row : kNames)
      if (row.code == error.value()) return row.name;
  }
  return "SocketError";
}

}  // namespace mom
