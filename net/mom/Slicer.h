#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mom {

// Cuts a message into frames: slices of 4095 bytes (the last holds the rest), each behind a
// 3-byte header [u16 slice length + 1][u8 frames remaining, this one included].
// Stateless: safe to call from any thread.
class Slicer {
 public:
  static constexpr size_t kSliceSize = 4095;
  static constexpr size_t kMaxFrames = 255;  // the flag is one byte

  struct Frame {
    std::array<uint8_t, 3> header;
    size_t offset;  // of the slice within the message
    size_t size;
  };

  // The frames of a message of `size` bytes; none for an empty message or one that would
  // need more than 255 frames.
  static std::optional<std::vector<Frame>> Slice(size_t size);
  // The header of frame `index` of `count` for a message of `size` bytes.
  static std::array<uint8_t, 3> Header(size_t size, size_t count, size_t index);
  // How many frames a message of `size` bytes takes, 0 when it cannot be sent.
  static size_t FrameCount(size_t size);
  // The frames of `message` back to back in one buffer, as they go onto the stream.
  static std::optional<std::vector<uint8_t>> Encode(std::span<const uint8_t> message);
};

}  // namespace mom
