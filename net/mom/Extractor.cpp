/*
 * Cuts a byte stream into frame bodies, alternating between ProcessHeader and ProcessBody.
 * headerExtracted_, packageLen_ and body_ carry a half-received frame from one Process call to the
 * next, so a body may arrive in many pieces.
 */
#include "net/mom/Extractor.h"

#include <algorithm>
#include <string>

#include "net/mom/Logger.h"

namespace mom {

PackerError Extractor::Process(CircularBuffer& buffer, int& packagesCnt) {
  PackerError outcome = PackerError::Running;
  for (;;) {
    if (!headerExtracted_) {
      outcome = ProcessHeader(buffer);
      if (outcome != PackerError::Success) break;
    }
    outcome = ProcessBody(buffer);
    if (outcome != PackerError::Success) break;
    Packages.push_back(std::move(body_));
    ++packagesCnt;
    Reset();
  }
  // With a capacity of 4096 this moves the bytes once 819 or fewer are free at the end.
  if (buffer.Overload()) buffer.Arrange();
  return outcome;
}

PackerError Extractor::ProcessHeader(CircularBuffer& buffer) {
  if (buffer.ReadableSize() < 2) return PackerError::Running;
  const uint8_t* p = buffer.ReadPtr();
  auto length = static_cast<uint16_t>(p[0] | (p[1] << 8));
  if (length > PackageMaxSize) {
    Logger::Ins()->Warn("Processing buffer size : {0} bytes,  bigger than {1} bytes!",
                        {std::to_string(length), std::to_string(PackageMaxSize)});
    // The two length bytes stay unread, so another call on the same buffer fails again.
    return PackerError::Failed;
  }
  if (body_.capacity() < length && !spare_.empty()) {
    body_ = std::move(spare_.back());
    spare_.pop_back();
  }
  body_.clear();
  body_.reserve(length);  // filled by appending what arrives: copied once, never zeroed first
  packageLen_ = length;
  alreadyExtractedLen_ = 0;
  buffer.MoveByRead(2);
  headerExtracted_ = true;
  return PackerError::Success;
}

PackerError Extractor::ProcessBody(CircularBuffer& buffer) {
  // For a length of 5 with 3 bytes readable, this takes 3 and gives Running; the next 2 complete
  // the body. A length of 0 succeeds at once and yields an empty body.
  size_t n = std::min<size_t>(packageLen_ - alreadyExtractedLen_, buffer.ReadableSize());
  if (n != 0) body_.insert(body_.end(), buffer.ReadPtr(), buffer.ReadPtr() + n);
  buffer.MoveByRead(n);
  alreadyExtractedLen_ = static_cast<uint16_t>(alreadyExtractedLen_ + n);
  return alreadyExtractedLen_ == packageLen_ ? PackerError::Success : PackerError::Running;
}

void Extractor::Reset() {
  headerExtracted_ = false;
  packageLen_ = 0;
  alreadyExtractedLen_ = 0;
  body_ = {};
}

void Extractor::Recycle(std::vector<uint8_t>&& body) {
  // Beyond 16 spares the body is not taken and stays with the caller.
  if (body.capacity() == 0 || spare_.size() >= kSpareBodies) return;
  if (spare_.capacity() == 0) spare_.reserve(kSpareBodies);
  spare_.push_back(std::move(body));
}

}  // namespace mom
