#include "startup/Base64Codec.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace hostcore {
namespace {

// Sextet of each byte; the rest are markers, all at or above kPad.
constexpr std::uint8_t kPad = 64, kSpace = 65, kBad = 66;

constexpr std::array<std::uint8_t, 256> MakeTable() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = kBad;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
  t['='] = kPad;
  t[' '] = t['\t'] = t['\r'] = t['\n'] = kSpace;
  return t;
}
constexpr std::array<std::uint8_t, 256> kTable = MakeTable();

[[noreturn]] void Invalid() {
  throw std::invalid_argument("The input is not a valid Base-64 string as it contains a non-base 64 character, "
                              "more than two padding characters, or an illegal character among the padding characters.");
}

}  // namespace

std::string Base64Codec::Encode(std::span<const std::uint8_t> bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (bytes.empty()) return out;
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// One pass, one allocation: whole quads without white space take the fast road; white space
// anywhere and the padded tail go through the sextet-at-a-time road. Accepts exactly what a
// strip-the-spaces-then-decode reading does: a multiple of four characters, at most two "="
// and only at the end.
std::vector<std::uint8_t> Base64Codec::Decode(std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::vector<std::uint8_t> out(n / 4 * 3);
  std::uint8_t* o = out.data();
  std::size_t i = 0;
  while (i + 4 <= n) {
    const std::uint32_t a = kTable[in[i]], b = kTable[in[i + 1]], c = kTable[in[i + 2]], d = kTable[in[i + 3]];
    if ((a | b | c | d) >= 64) break;
    const std::uint32_t v = a << 18 | b << 12 | c << 6 | d;
    o[0] = static_cast<std::uint8_t>(v >> 16);
    o[1] = static_cast<std::uint8_t>(v >> 8);
    o[2] = static_cast<std::uint8_t>(v);
    o += 3;
    i += 4;
  }
  std::uint32_t acc = 0;
  int held = 0;     // sextets of the quad being read
  int padding = 0;  // "=" seen; after the first only padding and white space may follow
  for (; i < n; ++i) {
    const std::uint8_t s = kTable[in[i]];
    if (s == kSpace) continue;
    if (s == kBad) Invalid();
    if (s == kPad) {
      ++padding;
      continue;
    }
    if (padding) Invalid();
    acc = acc << 6 | s;
    if (++held == 4) {
      o[0] = static_cast<std::uint8_t>(acc >> 16);
      o[1] = static_cast<std::uint8_t>(acc >> 8);
      o[2] = static_cast<std::uint8_t>(acc);
      o += 3;
      held = 0;
      acc = 0;
    }
  }
  if (padding > 2 || (held + padding) % 4 != 0) Invalid();
  if (held == 2) {
    *o++ = static_cast<std::uint8_t>(acc >> 4);
  } else if (held == 3) {
    *o++ = static_cast<std::uint8_t>(acc >> 10);
    *o++ = static_cast<std::uint8_t>(acc >> 2);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

}  // namespace hostcore
