// Util: Base64, digests and ciphers on OpenSSL's libcrypto. The AES, RSA and Base64 forms are
// the ones the game server and stored data expect; they obfuscate rather than protect.
#include "startup/Util.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <tinyxml2.h>

#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "startup/Base64Codec.h"
#include "startup/TextCodec.h"

namespace hostcore {
namespace {

// Carries the OpenSSL free function as a template argument, so the owners below need no stored
// function pointer and release their object on every return or throw.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using ParamBld = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using Bignum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;

// Reports the oldest error in OpenSSL's queue and empties the rest, so that a leftover entry is
// not blamed for a later failure. With an empty queue the message is just the caller's text.
[[noreturn]] void RaiseCrypto(const std::string& what) {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  char reason[256] = "";
  if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
  throw std::runtime_error(what + (code != 0 ? std::string(": ") + reason : std::string()));
}

// Copies nothing: the span points into the caller's string and is valid only as long as that
// string is.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Writes the high half of each byte first, so 0x3A becomes "3a".
std::string Hex(std::span<const std::uint8_t> digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (std::uint8_t b : digest) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string Md5Hex(std::span<const std::uint8_t> data) {
  // Room for the largest digest OpenSSL knows. For MD5 len comes back as 16, and only those bytes
  // go to Hex, which gives 32 characters.
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &len, EVP_md5(), nullptr) != 1) RaiseCrypto("MD5 failed");
  return Hex({digest.data(), len});
}

// Decoded or decrypted bytes may be anything, so they pass through the UTF-8 clean-up before they
// are handed out as text.
std::string FromBytes(std::span<const std::uint8_t> bytes) {
  return TextCodec::SanitizeUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// The password's UTF-8 bytes, cut to 16 or filled up with zero bytes.
std::array<std::uint8_t, 16> AesKey(const std::string& password) {
  std::array<std::uint8_t, 16> key{};
  for (std::size_t i = 0; i < key.size() && i < password.size(); ++i) key[i] = static_cast<std::uint8_t>(password[i]);
  return key;
}

// Serves both directions with AES-128 in ECB mode and OpenSSL's default block padding. No IV takes
// part, so the same text and password give the same output each time.
std::vector<std::uint8_t> Aes(std::span<const std::uint8_t> input, const std::string& password, bool encrypt) {
  const CipherCtx ctx(EVP_CIPHER_CTX_new());
  const auto key = AesKey(password);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    RaiseCrypto("AES set-up failed");
  // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes of text become 16, and 16
  // become 32. Decryption needs the same spare room during the update call.
  std::vector<std::uint8_t> out(input.size() + 16);
  int len = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &len, input.data(), static_cast<int>(input.size())) != 1)
    RaiseCrypto("AES failed");
  // Writes behind what the update produced, hence the offset. When decrypting, the padding is
  // checked here, so this is where a wrong password normally shows. Empty ciphertext fails too,
  // because padded data has at least one block.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
    RaiseCrypto(encrypt ? "AES failed" : "Padding is invalid and cannot be removed.");
  // Cuts the spare room off. Decrypting the single block of a 5-byte text gives len 0, as the last
  // block is held back, and tail 5.
  out.resize(static_cast<std::size_t>(len + tail));
  return out;
}

// One Base64 element of an RSAKeyValue document as a big-endian number, or null when absent.
Bignum XmlNumber(const tinyxml2::XMLElement* root, const char* name) {
  const tinyxml2::XMLElement* e = root->FirstChildElement(name);
  // An element without text, such as <D/>, counts as absent too.
  if (e == nullptr || e->GetText() == nullptr) return nullptr;
  const std::vector<std::uint8_t> bytes = Base64Codec::Decode(e->GetText());
  return Bignum(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

// Builds a key from the platform's XML key text: Modulus and Exponent, and for a private key
// D with the CRT values P, Q, DP, DQ and InverseQ.
PKey KeyFromXml(const std::string& xml, bool needPrivate) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) throw std::invalid_argument("RSA key: malformed XML");
  const tinyxml2::XMLElement* root = doc.FirstChildElement("RSAKeyValue");
  if (root == nullptr) throw std::invalid_argument("RSA key: no RSAKeyValue element");
  const ParamBld bld(OSSL_PARAM_BLD_new());
  // The order carries meaning: the first two entries make up the public key, the first three are
  // required for a private one, and the remaining five are the CRT values. The index tests below
  // rely on it.
  const std::pair<const char*, const char*> fields[] = {
      {"Modulus", OSSL_PKEY_PARAM_RSA_N},           {"Exponent", OSSL_PKEY_PARAM_RSA_E},
      {"D", OSSL_PKEY_PARAM_RSA_D},                 {"P", OSSL_PKEY_PARAM_RSA_FACTOR1},
      {"Q", OSSL_PKEY_PARAM_RSA_FACTOR2},           {"DP", OSSL_PKEY_PARAM_RSA_EXPONENT1},
      {"DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2},        {"InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1}};
  // Encryption reads Modulus and Exponent only, so the XML of a private key serves there as well.
  const std::size_t used = needPrivate ? std::size(fields) : 2;
  std::vector<Bignum> numbers;  // the builder refers to them until the parameters are made
  std::size_t crtValues = 0;
  for (std::size_t i = 0; i < used; ++i) {
    Bignum n = XmlNumber(root, fields[i].first);
    if (!n && i < 3) throw std::invalid_argument(std::string("RSA key: missing ") + fields[i].first);
    if (n && i >= 3) ++crtValues;
    // An absent CRT value is stored as null, which keeps numbers[i] in line with fields[i].
    numbers.push_back(std::move(n));
  }
  // A partial CRT set is no valid key, and the library leaks what it read of one.
  if (crtValues != 0 && crtValues != std::size(fields) - 3)
    throw std::invalid_argument("RSA key: P, Q, DP, DQ and InverseQ must come together");
  for (std::size_t i = 0; i < used; ++i)
    if (numbers[i] && OSSL_PARAM_BLD_push_BN(bld.get(), fields[i].second, numbers[i].get()) != 1) RaiseCrypto("RSA key");
  const Params params(OSSL_PARAM_BLD_to_param(bld.get()));
  const PKeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  // A bare pointer until the return statement gives it an owner; on failure RaiseCrypto throws
  // before that.
  EVP_PKEY* key = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, needPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
    RaiseCrypto("RSA key");
  return PKey(key);
}

// Handles a single RSA block and does not split longer input. PKCS#1 v1.5 padding takes at least
// 11 bytes, so a 2048-bit key (256 bytes) can encrypt at most 245 bytes; more than that throws.
std::vector<std::uint8_t> Rsa(const std::string& xml, std::span<const std::uint8_t> input, bool encrypt) {
  const PKey key = KeyFromXml(xml, !encrypt);
  const PKeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  const auto init = encrypt ? EVP_PKEY_encrypt_init : EVP_PKEY_decrypt_init;
  const auto run = encrypt ? EVP_PKEY_encrypt : EVP_PKEY_decrypt;
  // The operation runs twice: with a null output it only reports the buffer size needed, then it
  // does the work and sets len to the real length.
  std::size_t len = 0;
  if (!ctx || init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
      run(ctx.get(), nullptr, &len, input.data(), input.size()) != 1)
    RaiseCrypto(encrypt ? "RSA encryption failed" : "RSA decryption failed");
  std::vector<std::uint8_t> out(len);
  if (run(ctx.get(), out.data(), &len, input.data(), input.size()) != 1)
    RaiseCrypto(encrypt ? "RSA encryption failed" : "RSA decryption failed");
  // Matters for decryption, where the plain text is shorter than the size first reported.
  out.resize(len);
  return out;
}

// Puts the low byte first: U+4E2D becomes 2D 4E. FromUtf16Le reads the same order back, so the two
// must change together.
std::vector<std::uint8_t> Utf16LeBytes(const std::string& text) {
  const std::u16string units = TextCodec::Utf8ToUtf16(TextCodec::SanitizeUtf8(text));
  std::vector<std::uint8_t> out;
  out.reserve(units.size() * 2);
  for (char16_t u : units) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return out;
}

std::string FromUtf16Le(std::span<const std::uint8_t> bytes) {
  std::u16string units;
  // Stops before a lone last byte. The pair 2D 4E gives 0x2D | 0x4E00 = 0x4E2D.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  std::string text = TextCodec::Utf16ToUtf8(units);
  // An odd last byte is half a unit; it shows up as U+FFFD instead of vanishing.
  if (bytes.size() % 2 != 0) text += "\xEF\xBF\xBD";
  return text;
}

}  // namespace

std::string Util::Base64(const std::string& text) { return Base64Codec::Encode(AsBytes(text)); }

std::string Util::EncodeBase64(const std::string& text) { return Base64(text); }

std::string Util::DecodeBase64(const std::string& text) { return FromBytes(Base64Codec::Decode(text)); }

std::string Util::Md5(const std::string& text) { return Md5Hex(AsBytes(text)); }

// Hashes the GB2312 bytes, so Chinese text gets another digest than from Md5, while plain ASCII
// gets the same.
std::string Util::Md5_GB(const std::string& text) { return Md5Hex(TextCodec::Encode(text, "gb2312")); }

// Hashes the file in pieces of 1 MiB, so memory use does not grow with its size. Any failure,
// RaiseCrypto's included, leaves with the prefix added in the catch block.
std::string Util::md5file(const std::string& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Could not find file '" + path + "'.");
    const MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) RaiseCrypto("MD5 failed");
    std::vector<char> buffer(1 << 20);
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      // Reaching the end also makes a read fail, which is normal, so only bad() counts as an
      // error. Without this test the digest of a partly read file would be returned.
      if (in.bad()) throw std::runtime_error("read error on '" + path + "'");
      // gcount is the number of bytes really read: the last piece is usually short, and 0 when the
      // file size is a multiple of the buffer.
      if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(in.gcount())) != 1) RaiseCrypto("MD5 failed");
    }
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &len) != 1) RaiseCrypto("MD5 failed");
    return Hex({digest.data(), len});
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
  }
}

// Key and input are used byte for byte, without the UTF-8 clean-up. The 32-byte result comes back
// as 64 hex digits.
std::string Util::HmacSHA256(const std::string& input, const std::optional<std::string>& secret) {
  const std::string key = secret.value_or("");
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> mac{};
  unsigned int len = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(input.data()),
           input.size(), mac.data(), &len) == nullptr)
    RaiseCrypto("HMAC-SHA256 failed");
  return Hex({mac.data(), len});
}

std::string Util::AESEncrypt(const std::string& text, const std::string& password) {
  return Base64Codec::Encode(Aes(AsBytes(text), password, true));
}

// Undoes AESEncrypt in reverse order: Base64 first, then the cipher. It throws when the padding
// does not fit.
std::string Util::AESDecrypt(const std::string& text, const std::string& password) {
  return FromBytes(Aes(Base64Codec::Decode(text), password, false));
}

// The text is encrypted as UTF-16, so most characters take two bytes of the block: 122 of them fit
// a 2048-bit key.
std::string Util::RSAEncrypt(const std::string& publicKeyXml, const std::string& text) {
  return Base64Codec::Encode(Rsa(publicKeyXml, Utf16LeBytes(text), true));
}

std::string Util::RSADecrypt(const std::string& privateKeyXml, const std::string& text) {
  return FromUtf16Le(Rsa(privateKeyXml, Base64Codec::Decode(text), false));
}

}  // namespace hostcore
