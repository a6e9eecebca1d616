#include "net/mom/Slicer.h"

namespace mom {

std::optional<std::vector<Slicer::Frame>> Slicer::Slice(size_t size) {
  if (size == 0) return std::nullopt;
  size_t count = (size + kSliceSize - 1) / kSliceSize;
  if (count > kMaxFrames) return std::nullopt;
  std::vector<Frame> frames;
  frames.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    size_t offset = i * kSliceSize;
    size_t slice = i + 1 < count ? kSliceSize : size - offset;
    auto length = static_cast<uint16_t>(slice + 1);
    frames.push_back({{static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8),
                       static_cast<uint8_t>(count - i)},
                      offset,
                      slice});
  }
  return frames;
}

std::optional<std::vector<uint8_t>> Slicer::Encode(std::span<const uint8_t> message) {
  auto frames = Slice(message.size());
  if (!frames) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(message.size() + 3 * frames->size());
  for (const Frame& f : *frames) {
    out.insert(out.end(), f.header.begin(), f.header.end());
    out.insert(out.end(), message.begin() + static_cast<ptrdiff_t>(f.offset),
               message.begin() + static_cast<ptrdiff_t>(f.offset + f.size));
  }
  return out;
}

}  // namespace mom
