/*
 * Checks that a client context prepared by TlsTrust accepts or refuses a server certificate for
 * the right reason. A test CA issues the certificate, SetCaFile() names the CA's file, Apply()
 * loads it into the context, and Handshake() joins client and server through memory, without a
 * socket. The CA file setting is static, so it is made before Apply() and undone after each test.
 */
#include "engine/TlsTrust.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <memory>
#include <ostream>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/TestCa.h"

namespace {

using engine::TlsTrust;
using halltest::TestCa;

struct CtxFree {
  void operator()(SSL_CTX* p) const { SSL_CTX_free(p); }
  void operator()(SSL* p) const { SSL_free(p); }
};
using Ctx = std::unique_ptr<SSL_CTX, CtxFree>;
using Ssl = std::unique_ptr<SSL, CtxFree>;

Ctx ServerCtx(const halltest::TlsIdentity& id) {
  Ctx ctx(SSL_CTX_new(TLS_server_method()));
  BIO* cert = BIO_new_mem_buf(id.certPem.data(), static_cast<int>(id.certPem.size()));
  BIO* key = BIO_new_mem_buf(id.keyPem.data(), static_cast<int>(id.keyPem.size()));
  X509* x = PEM_read_bio_X509(cert, nullptr, nullptr, nullptr);
  EVP_PKEY* k = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
  SSL_CTX_use_certificate(ctx.get(), x);
  SSL_CTX_use_PrivateKey(ctx.get(), k);
  // The context holds its own references to certificate and key, so the local ones are released
  // here; otherwise one of each would leak per handshake.
  X509_free(x);
  EVP_PKEY_free(k);
  BIO_free(cert);
  BIO_free(key);
  return ctx;
}

// Runs a client handshake against a server in memory; answers the client's verify result
// (X509_V_OK when it succeeded).
long Handshake(SSL_CTX* clientCtx, const halltest::TlsIdentity& server, const std::string& host) {
  Ctx serverCtx = ServerCtx(server);
  Ssl client(SSL_new(clientCtx));
  Ssl srv(SSL_new(serverCtx.get()));
  EXPECT_TRUE(TlsTrust::ExpectHost(client.get(), host));
  BIO* clientBio = nullptr;
  BIO* serverBio = nullptr;
  BIO_new_bio_pair(&clientBio, 0, &serverBio, 0);
  // Each SSL takes over its half of the pair for both reading and writing. SSL_free releases it,
  // so it must not be freed here.
  SSL_set_bio(client.get(), clientBio, clientBio);
  SSL_set_bio(srv.get(), serverBio, serverBio);
  SSL_set_connect_state(client.get());
  SSL_set_accept_state(srv.get());
  int c = 0, s = 0;
  // The sides take turns until both report 1. WANT_READ just means that the client waits for the
  // server's next message; another error, such as a refused certificate, ends the loop. The limit
  // of 20 stops a stalled exchange.
  for (int turn = 0; turn < 20 && (c != 1 || s != 1); ++turn) {
    c = SSL_do_handshake(client.get());
    if (c <= 0 && SSL_get_error(client.get(), c) != SSL_ERROR_WANT_READ) break;
    s = SSL_do_handshake(srv.get());
  }
  // OpenSSL's error queue belongs to the thread and SSL_get_error consults it, so leftovers of a
  // refused handshake could spoil the next one.
  ERR_clear_error();
  const long verify = SSL_get_verify_result(client.get());
  if (c != 1 && verify == X509_V_OK) return -1;  // failed for another reason
  return verify;
}

struct Case {
  const char* name;
  TestCa::Kind kind;
  const char* host;
  long verify;
};

// Host names and IP addresses are matched separately and have their own error codes, hence a row
// for each mismatch.
const Case kCases[] = {
    {"GoodByAddress", TestCa::Kind::Good, "127.0.0.1", X509_V_OK},
    {"GoodByName", TestCa::Kind::Good, "localhost", X509_V_OK},
    {"Untrusted", TestCa::Kind::Untrusted, "127.0.0.1", X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY},
    {"Expired", TestCa::Kind::Expired, "127.0.0.1", X509_V_ERR_CERT_HAS_EXPIRED},
    {"WrongHostName", TestCa::Kind::WrongHost, "localhost", X509_V_ERR_HOSTNAME_MISMATCH},
    {"WrongAddress", TestCa::Kind::Good, "127.0.0.2", X509_V_ERR_IP_ADDRESS_MISMATCH},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TlsTrustTest : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { TlsTrust::SetCaFile(""); }
  halltest::TempDir dir_{"tls-"};
  TestCa ca_;
};

TEST_P(TlsTrustTest, VerifiesChainDatesAndHostAgainstTheExtraCa) {
  const Case& c = GetParam();
  TlsTrust::SetCaFile(ca_.WriteCert(dir_.path() / "ca.pem"));
  Ctx ctx(SSL_CTX_new(TLS_client_method()));
  std::string error;
  ASSERT_TRUE(TlsTrust::Apply(ctx.get(), error)) << error;
  EXPECT_EQ(Handshake(ctx.get(), ca_.Issue(c.kind), c.host), c.verify);
}

INSTANTIATE_TEST_SUITE_P(Certificates, TlsTrustTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture takes a parameter, but TEST_F supplies none, so GetParam() must not be called here.
TEST_F(TlsTrustTest, WithoutTheExtraFileOurCaIsNotTrusted) {
  Ctx ctx(SSL_CTX_new(TLS_client_method()));
  std::string error;
  ASSERT_TRUE(TlsTrust::Apply(ctx.get(), error));
  EXPECT_EQ(Handshake(ctx.get(), ca_.Issue(TestCa::Kind::Good), "127.0.0.1"),
            X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY);
}

// A named file that cannot be loaded fails the context instead of trusting less, or more.
TEST_F(TlsTrustTest, AnUnloadableCaFileFailsTheContext) {
  Ctx ctx(SSL_CTX_new(TLS_client_method()));
  std::string error;
  TlsTrust::SetCaFile((dir_.path() / "missing.pem").string());
  EXPECT_FALSE(TlsTrust::Apply(ctx.get(), error));
  EXPECT_NE(error.find("tlsCaFile"), std::string::npos) << error;
  // Verification is on even though Apply() failed; with OpenSSL's default mode a client would
  // carry on after a failed check.
  EXPECT_EQ(SSL_CTX_get_verify_mode(ctx.get()), SSL_VERIFY_PEER);
}

}  // namespace
