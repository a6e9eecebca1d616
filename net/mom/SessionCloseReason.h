#pragma once
#include <cstdint>
#include <string_view>

namespace mom {

enum class SessionCloseReason : int32_t {
  Stop = 0,                // the client stopped it
  ClosedByRemotePeer = 1,  // the peer closed the stream, or keep-alive declared it dead
  ReadError = 2,
  WriteError = 3,
  PackError = 4,  // bad frame
  Replaced = 5,   // not used by this library
};

// The reason's name as scripts see it ("Stop", "ClosedByRemotePeer", ...).
std::string_view ToString(SessionCloseReason reason);

}  // namespace mom
