#include "net/ByteBuffer.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "startup/TextCodec.h"

namespace hostcore {

ByteBuffer::ByteBuffer() = default;

ByteBuffer::ByteBuffer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)), read_(true) {}

void ByteBuffer::Writable() const {
  if (closed_) throw std::runtime_error("ByteBuffer is closed");
  if (read_) throw std::runtime_error("ByteBuffer is in read mode: it cannot be written");
}

void ByteBuffer::Readable() const {
  if (closed_) throw std::runtime_error("ByteBuffer is closed");
  if (!read_) throw std::runtime_error("ByteBuffer is in write mode: it cannot be read");
}

const std::uint8_t* ByteBuffer::Take(std::size_t n) {
  Readable();
  if (n > Remaining())
    throw std::runtime_error("ByteBuffer read past the end: " + std::to_string(n) + " bytes wanted, " +
                             std::to_string(Remaining()) + " left");
  const std::uint8_t* at = bytes_.data() + pos_;
  pos_ += n;
  return at;
}

template <class U>
void ByteBuffer::PutLittle(U v) {
  Writable();
  for (std::size_t i = 0; i < sizeof(U); ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

template <class U>
U ByteBuffer::GetLittle() {
  const std::uint8_t* p = Take(sizeof(U));
  U v = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>(v | static_cast<U>(static_cast<U>(p[i]) << (8 * i)));
  return v;
}

template <class U>
void ByteBuffer::PutBig(U v) {
  Writable();
  for (std::size_t i = sizeof(U); i-- > 0;) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

template <class U>
U ByteBuffer::GetBig() {
  const std::uint8_t* p = Take(sizeof(U));
  U v = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>((v << 8) | p[i]);
  return v;
}

void ByteBuffer::WriteByte(std::uint8_t v) { PutLittle(v); }
void ByteBuffer::WriteShort(std::uint16_t v) { PutLittle(v); }
void ByteBuffer::WriteInt(std::int32_t v) { PutLittle(static_cast<std::uint32_t>(v)); }
void ByteBuffer::WriteLong(std::int64_t v) { PutLittle(static_cast<std::uint64_t>(v)); }
void ByteBuffer::WriteFloat(float v) { PutBig(std::bit_cast<std::uint32_t>(v)); }
void ByteBuffer::WriteDouble(double v) { PutBig(std::bit_cast<std::uint64_t>(v)); }

void ByteBuffer::WriteString(std::string_view text) {
  Writable();
  const std::string utf8 = TextCodec::SanitizeUtf8(text);
  if (utf8.size() > kMaxString)
    throw std::runtime_error("ByteBuffer.WriteString: " + std::to_string(utf8.size()) +
                             " UTF-8 bytes do not fit its 16-bit count (at most 65535)");
  PutLittle(static_cast<std::uint16_t>(utf8.size()));
  bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}

void ByteBuffer::WriteBytes(std::span<const std::uint8_t> bytes) {
  Writable();
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
    throw std::runtime_error("ByteBuffer.WriteBytes: too many bytes for a 32-bit count");
  PutLittle(static_cast<std::uint32_t>(bytes.size()));
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteBuffer::WriteBuffer(const script::LuaByteBuffer& buffer) { WriteBytes(buffer.data); }

std::uint8_t ByteBuffer::ReadByte() { return GetLittle<std::uint8_t>(); }
std::uint16_t ByteBuffer::ReadShort() { return GetLittle<std::uint16_t>(); }
std::int32_t ByteBuffer::ReadInt() { return static_cast<std::int32_t>(GetLittle<std::uint32_t>()); }
std::int64_t ByteBuffer::ReadLong() { return static_cast<std::int64_t>(GetLittle<std::uint64_t>()); }
float ByteBuffer::ReadFloat() { return std::bit_cast<float>(GetBig<std::uint32_t>()); }
double ByteBuffer::ReadDouble() { return std::bit_cast<double>(GetBig<std::uint64_t>()); }

// A count read from the bytes, checked against what follows it before anything is reserved.
std::size_t ByteBuffer::CountedLength(std::int64_t count) {
  if (count < 0) throw std::runtime_error("ByteBuffer read a negative count: " + std::to_string(count));
  if (static_cast<std::uint64_t>(count) > Remaining())
    throw std::runtime_error("ByteBuffer read past the end: a count of " + std::to_string(count) + " with " +
                             std::to_string(Remaining()) + " bytes left");
  return static_cast<std::size_t>(count);
}

std::string ByteBuffer::ReadString() {
  const std::size_t n = CountedLength(ReadShort());
  const auto* p = reinterpret_cast<const char*>(Take(n));
  return TextCodec::SanitizeUtf8(std::string_view(p, n));
}

std::vector<std::uint8_t> ByteBuffer::ReadBytes() {
  const std::size_t n = CountedLength(ReadInt());
  const std::uint8_t* p = Take(n);
  return std::vector<std::uint8_t>(p, p + n);
}

script::LuaByteBuffer ByteBuffer::ReadBuffer() { return script::LuaByteBuffer(ReadBytes()); }

std::vector<std::uint8_t> ByteBuffer::ToBytes() {
  Flush();
  return bytes_;
}

void ByteBuffer::Flush() {
  if (closed_) throw std::runtime_error("ByteBuffer is closed");
  if (read_) throw std::runtime_error("ByteBuffer is in read mode: it has nothing to flush");
}

void ByteBuffer::Close() {
  if (closed_) return;
  closed_ = true;
  std::vector<std::uint8_t>().swap(bytes_);
  pos_ = 0;
}

}  // namespace hostcore
