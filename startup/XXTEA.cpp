#include "startup/XXTEA.h"

#include <array>
#include <stdexcept>

namespace hostcore {
namespace {

using Words = std::vector<std::uint32_t>;
constexpr std::uint32_t kDelta = 0x9E3779B9u;

Words ToWords(std::span<const std::uint8_t> bytes, bool withLength) {
  const std::size_t n = (bytes.size() + 3) / 4;
  Words words(n + (withLength ? 1 : 0), 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) words[i / 4] |= std::uint32_t{bytes[i]} << (8 * (i % 4));
  if (withLength) words[n] = static_cast<std::uint32_t>(bytes.size());
  return words;
}

std::vector<std::uint8_t> ToBytes(const Words& words, bool withLength) {
  std::size_t count = words.size() * 4;
  if (withLength) {
    // The length word is signed in the file format: a negative or oversized count is corrupt.
    const auto m = static_cast<std::int32_t>(words.back());
    const std::size_t limit = (words.size() - 1) * 4;
    if (m < 0 || static_cast<std::size_t>(m) > limit) throw std::runtime_error("XXTEA: length word out of range");
    count = static_cast<std::size_t>(m);
  }
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
  return bytes;
}

std::array<std::uint32_t, 4> KeyWords(std::span<const std::uint8_t> key) {
  std::array<std::uint32_t, 4> k{};
  for (std::size_t i = 0; i < key.size() && i < 16; ++i) k[i / 4] |= std::uint32_t{key[i]} << (8 * (i % 4));
  return k;
}

std::uint32_t Mx(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e,
                 const std::array<std::uint32_t, 4>& k) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void EncryptWords(Words& v, const std::array<std::uint32_t, 4>& k) {
  if (v.size() < 2) return;
  const std::size_t n = v.size() - 1;
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n + 1);
  std::uint32_t sum = 0, z = v[n], y = 0;
  while (rounds-- > 0) {
    sum += kDelta;
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = 0;
    for (; p < n; ++p) {
      y = v[p + 1];
      z = v[p] += Mx(sum, y, z, p, e, k);
    }
    y = v[0];
    z = v[n] += Mx(sum, y, z, p, e, k);
  }
}

void DecryptWords(Words& v, const std::array<std::uint32_t, 4>& k) {
  if (v.size() < 2) return;
  const std::size_t n = v.size() - 1;
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n + 1);
  std::uint32_t sum = rounds * kDelta, y = v[0], z = 0;
  while (rounds-- > 0) {
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = n;
    for (; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= Mx(sum, y, z, p, e, k);
    }
    z = v[n];
    y = v[0] -= Mx(sum, y, z, p, e, k);
    sum -= kDelta;
  }
}

}  // namespace

std::vector<std::uint8_t> XXTEA::Encrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key) {
  if (data.empty()) return {};
  Words v = ToWords(data, true);
  EncryptWords(v, KeyWords(key));
  return ToBytes(v, false);
}

std::vector<std::uint8_t> XXTEA::Decrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key) {
  if (data.empty()) return {};
  Words v = ToWords(data, false);
  DecryptWords(v, KeyWords(key));
  return ToBytes(v, true);
}

}  // namespace hostcore
