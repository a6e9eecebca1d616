/*
 * Does the arithmetic that cuts a message into frames. The frame count comes first, each header is
 * computed from size, count and index alone, and both the frame list and the encoded buffer are
 * built from these.
 */
#include "net/mom/Slicer.h"

#include <cstring>

namespace mom {

size_t Slicer::FrameCount(size_t size) {
  // Rounds up: 5000 bytes give (5000 + 4094) / 4095 = 2 frames; 0 bytes give 0, which Slice and
  // Encode turn into no result.
  size_t count = (size + kSliceSize - 1) / kSliceSize;
  return count > kMaxFrames ? 0 : count;
}

std::array<uint8_t, 3> Slicer::Header(size_t size, size_t count, size_t index) {
  size_t slice = index + 1 < count ? kSliceSize : size - index * kSliceSize;
  // For 5000 bytes the last slice is 905, so its length field is 906, stored low byte first as 8A
  // 03 and followed by 1 frame remaining.
  auto length = static_cast<uint16_t>(slice + 1);
  return {static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(count - index)};
}

std::optional<std::vector<Slicer::Frame>> Slicer::Slice(size_t size) {
  size_t count = FrameCount(size);
  if (count == 0) return std::nullopt;
  std::vector<Frame> frames;
  frames.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    size_t offset = i * kSliceSize;
    frames.push_back({Header(size, count, i), offset, i + 1 < count ? kSliceSize : size - offset});
  }
  return frames;
}

// Written straight into the output: no frame list on the way.
std::optional<std::vector<uint8_t>> Slicer::Encode(std::span<const uint8_t> message) {
  size_t count = FrameCount(message.size());
  if (count == 0) return std::nullopt;
  std::vector<uint8_t> out(message.size() + 3 * count);
  uint8_t* at = out.data();
  for (size_t i = 0; i < count; ++i) {
    auto header = Header(message.size(), count, i);
    size_t offset = i * kSliceSize;
    size_t slice = i + 1 < count ? kSliceSize : message.size() - offset;
    std::memcpy(at, header.data(), header.size());
    std::memcpy(at + header.size(), message.data() + offset, slice);
    at += header.size() + slice;
  }
  return out;
}

}  // namespace mom
