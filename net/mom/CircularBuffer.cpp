/*
 * Tracks unread bytes as the range from head_ to tail_; writing moves tail_, reading moves head_,
 * and both moves refuse a count beyond what is there.
 */
#include "net/mom/CircularBuffer.h"

#include <algorithm>
#include <cstring>

#include "net/mom/Logger.h"

namespace mom {

CircularBuffer::CircularBuffer(uint16_t capacity)
    : capacity_(capacity), data_(std::make_unique<uint8_t[]>(capacity)) {}

bool CircularBuffer::MoveByRead(size_t n) {
  if (n > ReadableSize()) return false;
  head_ = static_cast<uint16_t>(head_ + n);
  return true;
}

bool CircularBuffer::MoveByWrite(size_t n) {
  if (n > WritableSize()) {
    Logger::Ins()->Error("No enough space to write!");
    return false;
  }
  tail_ = static_cast<uint16_t>(tail_ + n);
  return true;
}

// Ranges may overlap, hence memmove. Head 10 and tail 30 become 0 and 20; with nothing unread both
// become 0.
void CircularBuffer::Arrange() {
  uint16_t readable = ReadableSize();
  if (head_ != 0 && readable != 0) std::memmove(data_.get(), data_.get() + head_, readable);
  head_ = 0;
  tail_ = readable;
}

size_t CircularBuffer::Write(std::span<const uint8_t> bytes) {
  size_t n = std::min<size_t>(bytes.size(), WritableSize());
  if (n != 0) std::memcpy(WritePtr(), bytes.data(), n);
  MoveByWrite(n);
  return n;
}

}  // namespace mom
