#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "net/mom/CircularBuffer.h"
#include "net/mom/PackerError.h"

namespace mom {

// Takes frames ([u16 length][length bytes: flag and slice]) out of a receive buffer, across
// any split of the stream into receives. Used by one thread at a time.
class Extractor {
 public:
  explicit Extractor(uint16_t packageMaxSize = 4096) : PackageMaxSize(packageMaxSize) {}

  // Moves every complete frame body into Packages, counting them in `packagesCnt`. Gives
  // Running when the readable bytes are used up and Failed for a frame above PackageMaxSize.
  // Arranges the buffer when it is overloaded, so the next receive has room for a frame.
  PackerError Process(CircularBuffer& buffer, int& packagesCnt);
  PackerError ProcessHeader(CircularBuffer& buffer);
  PackerError ProcessBody(CircularBuffer& buffer);
  // Drops a frame in progress.
  void Reset();
  // Hands back a body taken from Packages once it is done with, so the next frame reuses its
  // storage instead of allocating.
  void Recycle(std::vector<uint8_t>&& body);
  // A frame's header has been taken and the rest of its body is still to come.
  bool InFrame() const { return headerExtracted_; }

  const uint16_t PackageMaxSize;
  std::deque<std::vector<uint8_t>> Packages;

 private:
  bool headerExtracted_ = false;
  uint16_t packageLen_ = 0;
  std::vector<uint8_t> body_;
  uint16_t alreadyExtractedLen_ = 0;
  static constexpr size_t kSpareBodies = 16;
  std::vector<std::vector<uint8_t>> spare_;
};

}  // namespace mom
