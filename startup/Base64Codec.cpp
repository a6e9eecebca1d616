#include "startup/Base64Codec.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace hostcore {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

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

std::vector<std::uint8_t> Base64Codec::Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (!IsSpace(c)) clean += c;
  if (clean.size() % 4 != 0) Invalid();
  std::size_t padding = 0;
  while (padding < clean.size() && padding < 3 && clean[clean.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) Invalid();
  for (std::size_t i = 0; i + padding < clean.size(); ++i)
    if (!IsAlphabet(clean[i])) Invalid();
  std::vector<std::uint8_t> out(clean.size() / 4 * 3);
  if (clean.empty()) return out;
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) Invalid();
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

}  // namespace hostcore
