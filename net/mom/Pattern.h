#pragma once
#include <cstdint>

namespace mom {

// The first byte of every message.
enum class Pattern : uint8_t { Push = 0, Request = 1, Response = 2, Ping = 3, Pong = 4, Sub = 5, Unsub = 6, Pub = 7 };

}  // namespace mom
