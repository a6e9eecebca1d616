#pragma once
// HostCore.ByteBuffer: the scripts' binary writer and reader of command-socket payloads.
// Integers are little-endian; floats and doubles travel big-endian (their bytes reversed), as
// the command servers expect. A buffer is either a growable writer or a reader over given
// bytes. Every read is checked against what is left before anything is reserved, so no read
// leaves the bytes; misuse throws std::runtime_error, which reaches a script as an error.
// One owner at a time (scripts use it on the main thread).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script_runtime/LuaByteBuffer.h"

namespace hostcore {

class ByteBuffer {
 public:
  // The largest text WriteString can carry: its count prefix has 16 bits.
  static constexpr std::size_t kMaxString = 65535;

  ByteBuffer();                                    // write mode, empty
  explicit ByteBuffer(std::vector<std::uint8_t> bytes);  // read mode over the bytes

  void WriteByte(std::uint8_t v) { PutLittle(v); }
  void WriteShort(std::uint16_t v) { PutLittle(v); }
  void WriteInt(std::int32_t v) { PutLittle(static_cast<std::uint32_t>(v)); }
  void WriteLong(std::int64_t v) { PutLittle(static_cast<std::uint64_t>(v)); }
  void WriteFloat(float v) { PutLittle(ByteSwap(std::bit_cast<std::uint32_t>(v))); }
  void WriteDouble(double v) { PutLittle(ByteSwap(std::bit_cast<std::uint64_t>(v))); }
  // [u16 UTF-8 byte count][bytes]; ill-formed UTF-8 becomes U+FFFD first. More than
  // kMaxString bytes throw (the prefix would wrap and corrupt the stream).
  void WriteString(std::string_view text);
  void WriteBytes(std::span<const std::uint8_t> bytes);  // [i32 count][bytes]
  void WriteBuffer(const script::LuaByteBuffer& buffer);  // WriteBytes of its bytes

  std::uint8_t ReadByte() { return GetLittle<std::uint8_t>(); }
  std::uint16_t ReadShort() { return GetLittle<std::uint16_t>(); }
  std::int32_t ReadInt() { return static_cast<std::int32_t>(GetLittle<std::uint32_t>()); }
  std::int64_t ReadLong() { return static_cast<std::int64_t>(GetLittle<std::uint64_t>()); }
  float ReadFloat() { return std::bit_cast<float>(ByteSwap(GetLittle<std::uint32_t>())); }
  double ReadDouble() { return std::bit_cast<double>(ByteSwap(GetLittle<std::uint64_t>())); }
  std::string ReadString();  // decoded with U+FFFD for ill-formed UTF-8
  std::vector<std::uint8_t> ReadBytes();
  script::LuaByteBuffer ReadBuffer();

  // Every byte written so far (write mode only).
  std::vector<std::uint8_t> ToBytes();
  void Flush();  // write mode only; writes go straight to the bytes, so nothing is pending
  // Ends the buffer; any later use throws. Closing again does nothing.
  void Close();

  // The bytes written, without a copy (write mode); for host code framing a payload.
  std::span<const std::uint8_t> Written() const { return {bytes_.data(), size_}; }
  bool ReadMode() const { return read_; }
  bool Closed() const { return closed_; }
  std::size_t Remaining() const { return size_ - pos_; }

 private:
  void Writable() const {
    if (closed_ || read_) Refuse(false);
  }
  // The next n bytes, checked; the position moves past them.
  const std::uint8_t* Take(std::size_t n) {
    if (closed_ || !read_) Refuse(true);
    if (n > Remaining()) PastTheEnd(n);
    const std::uint8_t* at = bytes_.data() + pos_;
    pos_ += n;
    return at;
  }
  [[noreturn]] void Refuse(bool reading) const;
  [[noreturn]] void PastTheEnd(std::size_t n) const;
  void Append(const void* p, std::size_t n) {
    if (n == 0) return;  // an empty source may have no address
    if (bytes_.size() - size_ < n) Grow(n);
    std::memcpy(bytes_.data() + size_, p, n);
    size_ += n;
  }
  void Grow(std::size_t n);
  template <class U>
  static U ByteSwap(U v) {
    if constexpr (sizeof(U) == 1) return v;
    else if constexpr (sizeof(U) == 2) return static_cast<U>(__builtin_bswap16(v));
    else if constexpr (sizeof(U) == 4) return static_cast<U>(__builtin_bswap32(v));
    else return static_cast<U>(__builtin_bswap64(v));
  }
  // Fixed-size values go in and out as one copy of their bytes in little-endian order.
  template <class U>
  void PutLittle(U v) {
    Writable();
    if constexpr (std::endian::native == std::endian::big) v = ByteSwap(v);
    Append(&v, sizeof v);
  }
  template <class U>
  U GetLittle() {
    U v;
    std::memcpy(&v, Take(sizeof v), sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = ByteSwap(v);
    return v;
  }
  std::size_t CountedLength(std::int64_t count);

  std::vector<std::uint8_t> bytes_;  // in write mode its size is the room, size_ the bytes written
  std::size_t size_ = 0;
  std::size_t pos_ = 0;  // read position (read mode)
  bool read_ = false;
  bool closed_ = false;
};

}  // namespace hostcore
