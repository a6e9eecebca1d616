#include "engine/VideoClip.h"

#include <cstring>

namespace engine {
namespace {

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint64_t U64(const uint8_t* p) { return uint64_t(U32(p)) << 32 | U32(p + 4); }

// Walks the boxes of [data, data+size) for `type`; every box size is checked against what
// is left, so a hostile file cannot send the walk outside the buffer.
const uint8_t* FindBox(const uint8_t* data, size_t size, const char* type, size_t& bodySize) {
  size_t pos = 0;
  while (pos + 8 <= size) {
    uint64_t boxSize = U32(data + pos);
    size_t header = 8;
    if (boxSize == 1) {
      if (pos + 16 > size) return nullptr;
      boxSize = U64(data + pos + 8);
      header = 16;
    } else if (boxSize == 0) {
      boxSize = size - pos;  // to the end of the enclosing box
    }
    if (boxSize < header || boxSize > size - pos) return nullptr;
    if (std::memcmp(data + pos + 4, type, 4) == 0) {
      bodySize = size_t(boxSize) - header;
      return data + pos + header;
    }
    pos += size_t(boxSize);
  }
  return nullptr;
}

}  // namespace

double VideoClip::ReadDuration(const uint8_t* data, size_t size) {
  size_t moovSize = 0, mvhdSize = 0;
  const uint8_t* moov = FindBox(data, size, "moov", moovSize);
  const uint8_t* mvhd = moov ? FindBox(moov, moovSize, "mvhd", mvhdSize) : nullptr;
  if (!mvhd || mvhdSize < 4) return -1;
  // Version 0: 32-bit times and duration; version 1: 64-bit.
  uint64_t timescale = 0, duration = 0;
  if (mvhd[0] == 1) {
    if (mvhdSize < 4 + 8 + 8 + 4 + 8) return -1;
    timescale = U32(mvhd + 20);
    duration = U64(mvhd + 24);
  } else {
    if (mvhdSize < 4 + 4 + 4 + 4 + 4) return -1;
    timescale = U32(mvhd + 12);
    duration = U32(mvhd + 16);
  }
  if (timescale == 0) return -1;
  return double(duration) / double(timescale);
}

std::shared_ptr<VideoClip> VideoClip::Decode(std::string name, std::string path, std::vector<uint8_t> bytes,
                                             std::string& error) {
  double length = ReadDuration(bytes.data(), bytes.size());
  if (length < 0) {
    error = "not an MP4 movie: no movie header";
    return nullptr;
  }
  return std::shared_ptr<VideoClip>(new VideoClip(std::move(name), std::move(path), std::move(bytes), length));
}

}  // namespace engine
