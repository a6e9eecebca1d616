#pragma once
// HostCore.ByteBuffer: the scripts' binary writer and reader of command-socket payloads.
// Integers are little-endian; floats and doubles travel big-endian (their bytes reversed), as
// the command servers expect. A buffer is either a growable writer or a reader over given
// bytes. Every read is checked against what is left before anything is reserved, so no read
// leaves the bytes; misuse throws std::runtime_error, which reaches a script as an error.
// One owner at a time (scripts use it on the main thread).

#include <cstddef>
#include <cstdint>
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

  void WriteByte(std::uint8_t v);
  void WriteShort(std::uint16_t v);
  void WriteInt(std::int32_t v);
  void WriteLong(std::int64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  // [u16 UTF-8 byte count][bytes]; ill-formed UTF-8 becomes U+FFFD first. More than
  // kMaxString bytes throw (the prefix would wrap and corrupt the stream).
  void WriteString(std::string_view text);
  void WriteBytes(std::span<const std::uint8_t> bytes);  // [i32 count][bytes]
  void WriteBuffer(const script::LuaByteBuffer& buffer);  // WriteBytes of its bytes

  std::uint8_t ReadByte();
  std::uint16_t ReadShort();
  std::int32_t ReadInt();
  std::int64_t ReadLong();
  float ReadFloat();
  double ReadDouble();
  std::string ReadString();  // decoded with U+FFFD for ill-formed UTF-8
  std::vector<std::uint8_t> ReadBytes();
  script::LuaByteBuffer ReadBuffer();

  // Every byte written so far (write mode only).
  std::vector<std::uint8_t> ToBytes();
  void Flush();  // write mode only; writes go straight to the bytes, so nothing is pending
  // Ends the buffer; any later use throws. Closing again does nothing.
  void Close();

  // The bytes written, without a copy (write mode); for host code framing a payload.
  std::span<const std::uint8_t> Written() const { return bytes_; }
  bool ReadMode() const { return read_; }
  bool Closed() const { return closed_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  void Writable() const;
  void Readable() const;
  // The next n bytes, checked; the position moves past them.
  const std::uint8_t* Take(std::size_t n);
  template <class U>
  void PutLittle(U v);
  template <class U>
  U GetLittle();
  template <class U>
  void PutBig(U v);
  template <class U>
  U GetBig();
  std::size_t CountedLength(std::int64_t count);

  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;  // read position (read mode)
  bool read_ = false;
  bool closed_ = false;
};

}  // namespace hostcore
