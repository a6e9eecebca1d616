#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace mom {

// Builds the messages of each pattern: the pattern byte, its fields little-endian, then the
// data (left out when empty). Subjects go as ASCII; other characters become '?'.
// Stateless: safe to call from any thread.
class MessageBuilder {
 public:
  using Bytes = std::vector<uint8_t>;
  static Bytes Push(std::span<const uint8_t> data);
  static Bytes Request(uint16_t serial, std::span<const uint8_t> data);
  static Bytes Response(uint16_t serial, uint16_t error, std::span<const uint8_t> data);
  static Bytes Ping(uint8_t serial);
  static Bytes Pong(uint8_t serial);
  static Bytes Sub(std::string_view subject);
  static Bytes Unsub(std::string_view subject);
  static Bytes Pub(std::string_view subject, std::span<const uint8_t> data);
};

}  // namespace mom
