#pragma once
// Byte-array form of the XXTEA block cipher (corrected block TEA). The plain text carries its
// byte count as an extra last word, so decryption restores the exact length.

#include <cstdint>
#include <span>
#include <vector>

namespace hostcore {

class XXTEA {
 public:
  XXTEA() = delete;

  // Empty data is answered as it is. Safe to call from any thread.
  static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key);
  // Throws std::runtime_error when the deciphered length word does not fit the words.
  // Safe to call from any thread.
  static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key);
};

}  // namespace hostcore
