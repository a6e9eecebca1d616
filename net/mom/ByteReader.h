#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>

namespace mom {

// Reads little-endian fields of a received message; a read past the end throws
// std::out_of_range, so a short message never reads outside its bytes.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }
  uint16_t U16() {
    Need(2);
    auto v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::span<const uint8_t> Rest() {
    auto rest = bytes_.subspan(pos_);
    pos_ = bytes_.size();
    return rest;
  }

 private:
  void Need(size_t n) const {
    if (bytes_.size() - pos_ < n) throw std::out_of_range("Unable to read beyond the end of the stream.");
  }
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace mom
