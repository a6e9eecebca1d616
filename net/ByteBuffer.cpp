#include "net/ByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "startup/TextCodec.h"

namespace hostcore {
namespace {

bool Ascii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Text as well-formed UTF-8; ASCII, the common case, is taken as it is.
std::string Utf8(std::string_view text) { return Ascii(text) ? std::string(text) : TextCodec::SanitizeUtf8(text); }


}  // namespace

ByteBuffer::ByteBuffer() = default;

ByteBuffer::ByteBuffer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)), size_(bytes_.size()), read_(true) {}

void ByteBuffer::Refuse(bool reading) const {
  if (closed_) throw std::runtime_error("ByteBuffer is closed");
  if (reading) throw std::runtime_error("ByteBuffer is in write mode: it cannot be read");
  throw std::runtime_error("ByteBuffer is in read mode: it cannot be written");
}

void ByteBuffer::PastTheEnd(std::size_t n) const {
  throw std::runtime_error("ByteBuffer read past the end: " + std::to_string(n) + " bytes wanted, " +
                           std::to_string(Remaining()) + " left");
}

void ByteBuffer::Grow(std::size_t n) {
  bytes_.resize(std::max({bytes_.size() * 2, size_ + n, std::size_t(64)}));
}

void ByteBuffer::WriteString(std::string_view text) {
  Writable();
  std::string sanitized;
  if (!Ascii(text)) text = sanitized = TextCodec::SanitizeUtf8(text);
  if (text.size() > kMaxString)
    throw std::runtime_error("ByteBuffer.WriteString: " + std::to_string(text.size()) +
                             " UTF-8 bytes do not fit its 16-bit count (at most 65535)");
  PutLittle(static_cast<std::uint16_t>(text.size()));
  Append(text.data(), text.size());
}

void ByteBuffer::WriteBytes(std::span<const std::uint8_t> bytes) {
  Writable();
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
    throw std::runtime_error("ByteBuffer.WriteBytes: too many bytes for a 32-bit count");
  PutLittle(static_cast<std::uint32_t>(bytes.size()));
  Append(bytes.data(), bytes.size());
}

void ByteBuffer::WriteBuffer(const script::LuaByteBuffer& buffer) { WriteBytes(buffer.data); }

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
  return Utf8(std::string_view(p, n));
}

std::vector<std::uint8_t> ByteBuffer::ReadBytes() {
  const std::size_t n = CountedLength(ReadInt());
  const std::uint8_t* p = Take(n);
  return std::vector<std::uint8_t>(p, p + n);
}

script::LuaByteBuffer ByteBuffer::ReadBuffer() { return script::LuaByteBuffer(ReadBytes()); }

std::vector<std::uint8_t> ByteBuffer::ToBytes() {
  Flush();
  return std::vector<std::uint8_t>(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
}

void ByteBuffer::Flush() {
  if (closed_) throw std::runtime_error("ByteBuffer is closed");
  if (read_) throw std::runtime_error("ByteBuffer is in read mode: it has nothing to flush");
}

void ByteBuffer::Close() {
  if (closed_) return;
  closed_ = true;
  std::vector<std::uint8_t>().swap(bytes_);
  pos_ = size_ = 0;
}

}  // namespace hostcore
