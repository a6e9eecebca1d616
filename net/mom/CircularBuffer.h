#pragma once
#include <cstdint>
#include <memory>
#include <span>

namespace mom {

// The receive buffer: linear, with the room before Head regained only by Arrange.
// Used by the loop thread only (a session fills and empties it in one completion).
class CircularBuffer {
 public:
  explicit CircularBuffer(uint16_t capacity = 4096);

  uint16_t Capacity() const { return capacity_; }
  uint16_t Head() const { return head_; }
  uint16_t Tail() const { return tail_; }
  uint16_t ReadableSize() const { return static_cast<uint16_t>(tail_ - head_); }
  uint16_t WritableSize() const { return static_cast<uint16_t>(capacity_ - tail_); }
  const uint8_t* ReadPtr() const { return data_.get() + head_; }
  uint8_t* WritePtr() { return data_.get() + tail_; }

  bool MoveByRead(size_t n);
  // Logs "No enough space to write!" and gives false when n exceeds the free room.
  bool MoveByWrite(size_t n);
  // Less than a fifth of the buffer is free at its end.
  bool Overload() const { return capacity_ * 0.2 > WritableSize(); }
  // Moves the unread bytes to the start.
  void Arrange();
  // Copies as much of `bytes` as fits at the end; gives the count copied.
  size_t Write(std::span<const uint8_t> bytes);

 private:
  uint16_t capacity_;
  uint16_t head_ = 0;
  uint16_t tail_ = 0;
  std::unique_ptr<uint8_t[]> data_;
};

}  // namespace mom
