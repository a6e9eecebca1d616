/*
 * Start reserves the whole message and writes the pattern byte, then each builder appends its
 * fields in wire order, so the vector never reallocates. Session writes the same head bytes itself
 * when a one-frame message can go out at once and otherwise falls back to these builders, so both
 * layouts must stay identical.
 */
#include "net/mom/MessageBuilder.h"

#include "net/mom/Pattern.h"

namespace mom {

namespace {
using Bytes = MessageBuilder::Bytes;

Bytes Start(Pattern pattern, size_t reserve) {
  Bytes out;
  out.reserve(1 + reserve);
  out.push_back(static_cast<uint8_t>(pattern));
  return out;
}
// Low byte first: 0x1234 is appended as 0x34, 0x12.
void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutData(Bytes& out, std::span<const uint8_t> data) { out.insert(out.end(), data.begin(), data.end()); }
// Works byte by byte, so a two-byte UTF-8 character becomes two '?' and the output length stays
// subject.size(), as the callers reserve.
void PutAscii(Bytes& out, std::string_view text) {
  for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<uint8_t>(c) : '?');
}
}  // namespace

Bytes MessageBuilder::Push(std::span<const uint8_t> data) {
  Bytes out = Start(Pattern::Push, data.size());
  PutData(out, data);
  return out;
}

Bytes MessageBuilder::Request(uint16_t serial, std::span<const uint8_t> data) {
  Bytes out = Start(Pattern::Request, 2 + data.size());
  PutU16(out, serial);
  PutData(out, data);
  return out;
}

// The serial precedes the error on the wire, while Session::Response takes them the other way
// round; both are uint16_t, so a swap would still compile.
Bytes MessageBuilder::Response(uint16_t serial, uint16_t error, std::span<const uint8_t> data) {
  Bytes out = Start(Pattern::Response, 4 + data.size());
  PutU16(out, serial);
  PutU16(out, error);
  PutData(out, data);
  return out;
}

Bytes MessageBuilder::Ping(uint8_t serial) {
  Bytes out = Start(Pattern::Ping, 1);
  out.push_back(serial);
  return out;
}

Bytes MessageBuilder::Pong(uint8_t serial) {
  Bytes out = Start(Pattern::Pong, 1);
  out.push_back(serial);
  return out;
}

Bytes MessageBuilder::Sub(std::string_view subject) {
  Bytes out = Start(Pattern::Sub, subject.size());
  PutAscii(out, subject);
  return out;
}

Bytes MessageBuilder::Unsub(std::string_view subject) {
  Bytes out = Start(Pattern::Unsub, subject.size());
  PutAscii(out, subject);
  return out;
}

Bytes MessageBuilder::Pub(std::string_view subject, std::span<const uint8_t> data) {
  Bytes out = Start(Pattern::Pub, subject.size() + data.size());
  PutAscii(out, subject);
  PutData(out, data);
  return out;
}

}  // namespace mom
