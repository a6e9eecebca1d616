/*
 * Checks Util's MD5, HMAC, AES and RSA helpers against results produced outside them: the md5sum
 * and openssl command-line tools, fixed digests, and keys read with libcrypto. Where a tool is the
 * reference, its input is written to a file in the fixture's folder and its answer is the output
 * returned by Shell, so both tools must be installed. The RSA test converts a freshly generated
 * PEM key to XML and then exchanges cipher text with openssl in both directions.
 */
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "startup/Util.h"
#include "UtilFixture.h"

namespace utiltest {
namespace {

using hostcore::Util;

class CryptoTest : public UtilTest {};

// Follows each byte with a zero byte, so "ab" becomes 61 00 62 00. This equals UTF-16LE only for
// ASCII input: a multi-byte UTF-8 character would turn into several unrelated code units.
std::string Utf16Le(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// The md5sum of a file, as the reference.
std::string Md5sum(const std::string& path) { return Shell("md5sum '" + path + "'").substr(0, 32); }

TEST_F(CryptoTest, Md5MatchesMd5sum) {
  const struct {
    std::string text;
    std::string bytes;  // what Md5_GB digests
  } cases[] = {{"", ""}, {"abc", "abc"}, {"中文", "\xD6\xD0\xCE\xC4"}, {std::string(100000, 'q'), std::string(100000, 'q')}};
  for (const auto& c : cases) {
    // md5sum sees only bytes, so each encoding needs its own file. "中文" is six bytes in UTF-8 but
    // four in the GB encoding, which gives two different digests, while "abc" gives the same one
    // twice.
    Spit(Path("utf8.bin"), c.text);
    Spit(Path("gb.bin"), c.bytes);
    EXPECT_EQ(Util::Md5(c.text), Md5sum(Path("utf8.bin")));
    EXPECT_EQ(Util::md5file(Path("utf8.bin")), Md5sum(Path("utf8.bin")));
    EXPECT_EQ(Util::Md5_GB(c.text), Md5sum(Path("gb.bin")));
  }
  EXPECT_EQ(Util::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  try {
    Util::md5file(Path("missing.bin"));
    FAIL() << "md5file of a missing file must raise";
  } catch (const std::exception& e) {
    // A search limited to position 0 makes this a prefix test; the text after the prefix is left
    // open.
    EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u) << e.what();
  }
}

TEST_F(CryptoTest, HmacSha256MatchesRfc4231) {
  const struct {
    std::string key, data, mac;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {std::string(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  // The call takes the data first and the key second, the reverse of the table's order. The
  // 131-byte keys exceed SHA-256's 64-byte block, so HMAC hashes them first, while the shorter
  // keys are zero-padded.
  for (const auto& c : cases) EXPECT_EQ(Util::HmacSHA256(c.data, c.key), c.mac);
  EXPECT_EQ(Util::HmacSHA256("x", std::nullopt), Util::HmacSHA256("x", ""));
}

TEST_F(CryptoTest, AesMatchesOpensslEcbWithPkcs7) {
  // keyHex is the 16-byte key the password must turn into: cut after 16 bytes or filled up with
  // zeros. "key" gives 6b 65 79 and thirteen zero bytes. The 16-byte text "exactly sixteen!" gains
  // a whole block of PKCS#7 padding, so its cipher text is 32 bytes.
  const struct {
    std::string text, password, keyHex;
  } cases[] = {
      {"hello", "key", "6b657900000000000000000000000000"},
      {"中文 text that spans more than one block", "0123456789abcdefIGNORED", "30313233343536373839616263646566"},
      {"exactly sixteen!", "", "00000000000000000000000000000000"},
      {"", "p", "70000000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Spit(Path("plain.bin"), c.text);
    // -K passes the key itself, so openssl derives nothing from a password, and -A keeps the
    // Base64 on one line for an exact string comparison.
    const std::string expected =
        Trimmed(Shell("openssl enc -aes-128-ecb -nosalt -base64 -A -K " + c.keyHex + " -in '" + Path("plain.bin") + "'"));
    EXPECT_EQ(Util::AESEncrypt(c.text, c.password), expected);
    EXPECT_EQ(Util::AESDecrypt(expected, c.password), c.text);
  }
  EXPECT_EQ(Util::AESEncrypt("t", "0123456789abcdef"), Util::AESEncrypt("t", "0123456789abcdefXYZ"));
  // ECB has no random part, so this pair of keys gives the same outcome on every run. Failed
  // decryption and malformed Base64 raise unrelated exception types, which lets callers tell them
  // apart.
  EXPECT_THROW(Util::AESDecrypt(Util::AESEncrypt("some text", "right"), "wrong"), std::runtime_error);
  EXPECT_THROW(Util::AESDecrypt("not base64!", "k"), std::invalid_argument);
}

// The platform's XML key text of a PEM key, read with libcrypto.
std::string XmlKey(const std::string& pemPath, bool withPrivate) {
  FILE* f = std::fopen(pemPath.c_str(), "r");
  EVP_PKEY* key = f ? PEM_read_PrivateKey(f, nullptr, nullptr, nullptr) : nullptr;
  if (f) std::fclose(f);
  // An ASSERT cannot be used in a function that returns a value, so a missing key is recorded here
  // and the loop below then skips every field.
  EXPECT_NE(key, nullptr);
  const std::pair<const char*, const char*> fields[] = {
      {"Modulus", OSSL_PKEY_PARAM_RSA_N},        {"Exponent", OSSL_PKEY_PARAM_RSA_E},
      {"P", OSSL_PKEY_PARAM_RSA_FACTOR1},        {"Q", OSSL_PKEY_PARAM_RSA_FACTOR2},
      {"DP", OSSL_PKEY_PARAM_RSA_EXPONENT1},     {"DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2},
      {"InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1}, {"D", OSSL_PKEY_PARAM_RSA_D}};
  std::string xml = "<RSAKeyValue>";
  for (const auto& [element, param] : fields) {
    // The public form depends on the table's order: the loop stops once Modulus and Exponent are
    // written, before any private value.
    if (!withPrivate && xml.find("<Exponent>") != std::string::npos) break;
    // Starting from null makes libcrypto allocate the number, which is why it is freed in each
    // round.
    BIGNUM* n = nullptr;
    if (key == nullptr || EVP_PKEY_get_bn_param(key, param, &n) != 1) continue;
    // The bytes are big-endian without leading zeros: an exponent of 65537 becomes 01 00 01, or
    // "AQAB". A value with a zero top byte therefore comes out shorter than its usual width.
    std::string bin(static_cast<std::size_t>(BN_num_bytes(n)), '\0');
    BN_bn2bin(n, reinterpret_cast<unsigned char*>(bin.data()));
    BN_free(n);
    xml += std::string("<") + element + ">" + Util::Base64(bin) + "</" + element + ">";
  }
  EVP_PKEY_free(key);
  return xml + "</RSAKeyValue>";
}

TEST_F(CryptoTest, RsaInteroperatesWithOpensslKeys) {
  const std::string pem = Path("key.pem");
  Shell("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out '" + pem + "' 2>/dev/null");
  const std::string publicXml = XmlKey(pem, false);
  const std::string privateXml = XmlKey(pem, true);
  ASSERT_EQ(publicXml.find("<D>"), std::string::npos);
  ASSERT_NE(privateXml.find("<InverseQ>"), std::string::npos);

  const std::string text = "账号 account";
  // PKCS#1 encryption padding is random, so the cipher text differs on each run and can only be
  // checked by decrypting it.
  const std::string cipher = Util::RSAEncrypt(publicXml, text);
  EXPECT_EQ(Util::RSADecrypt(privateXml, cipher), text);

  // Ours to OpenSSL: the plain text is UTF-16 little-endian.
  Spit(Path("c.b64"), cipher);
  const std::string plain = Shell("openssl base64 -d -A -in '" + Path("c.b64") + "' | openssl pkeyutl -decrypt -inkey '" + pem +
                                "' -pkeyopt rsa_padding_mode:pkcs1");
  // 账 is U+8D26, stored as 26 8d, and 号 is U+53F7, stored as f7 53. No byte order mark precedes
  // them.
  EXPECT_EQ(Hex(plain), "268df75320006100630063006f0075006e007400");

  // OpenSSL to ours.
  Spit(Path("p.bin"), Utf16Le("from openssl"));
  const std::string theirs = Trimmed(Shell("openssl pkeyutl -encrypt -inkey '" + pem + "' -pkeyopt rsa_padding_mode:pkcs1 -in '" +
                                         Path("p.bin") + "' | openssl base64 -A"));
  EXPECT_EQ(Util::RSADecrypt(privateXml, theirs), "from openssl");

  // The CRT values come all together or not at all; a partial set is refused before it reaches
  // the library (which leaks what it read of such a key).
  auto without = [&](std::vector<std::string> tags) {
    std::string xml = privateXml;
    for (const std::string& tag : tags) {
      const std::size_t from = xml.find("<" + tag + ">"), to = xml.find("</" + tag + ">");
      // The closing tag is three characters longer than its name. For "<P>QQ==</P>", from is 0 and
      // to is 7, so 7 + 1 + 3 = 11 characters go. The tag must be present in the key.
      xml.erase(from, to + tag.size() + 3 - from);
    }
    return xml;
  };
  EXPECT_EQ(Util::RSADecrypt(without({"P", "Q", "DP", "DQ", "InverseQ"}), cipher), text);
  for (const char* tag : {"P", "Q", "DP", "DQ", "InverseQ"})
    EXPECT_THROW(Util::RSADecrypt(without({tag}), cipher), std::invalid_argument) << "without " << tag;

  EXPECT_THROW(Util::RSADecrypt(publicXml, cipher), std::invalid_argument);
  EXPECT_THROW(Util::RSAEncrypt("<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>", "x"), std::invalid_argument);
  EXPECT_THROW(Util::RSAEncrypt("not xml", "x"), std::invalid_argument);
  // A 1024-bit key holds 128 bytes, of which PKCS#1 padding takes at least 11. These 200
  // characters make 400 bytes, and the call raises instead of splitting them into blocks.
  EXPECT_THROW(Util::RSAEncrypt(publicXml, std::string(200, 'x')), std::runtime_error);
}

}  // namespace
}  // namespace utiltest
