/*
 * Makes throwaway certificates with OpenSSL and hands them out as PEM text. Building a TestCa
 * creates two self-signed roots: its own, whose certificate callers can read or write to a file,
 * and a stranger that serves to sign untrusted identities. Issue makes a new key each time, picks
 * the signer, the validity days and the names from the kind, and passes them to Make. Failures
 * that Check sees surface as std::runtime_error.
 */
#include "tests/support/TestCa.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace halltest {
namespace {

struct Free {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test CA: ") + what + " failed");
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key generation");
  return key;
}

// The certificate must already have its public key, because the value "hash" is computed from it.
// X509_add_ext stores a copy, so the extension made here is freed afterwards.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `key` named `cn`, valid from `fromDays` to `toDays` around now, signed by
// `issuerKey` (self-signed when `issuer` is null).
Cert Make(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long fromDays, long toDays,
          const char* altNames) {
  static std::atomic<long> serial{1};
  Cert cert(X509_new());
  // Versions count from zero, so 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), fromDays * 86400);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), toDays * 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
  // A root is its own signer, so its subject must be filled in before it is copied to the issuer
  // name.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (!issuer) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
  }
  // Signing comes last because the signature covers every field set above.
  Check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing");
  return cert;
}

std::string Pem(X509* cert) {
  std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_X509(bio.get(), cert) == 1, "certificate PEM");
  char* data = nullptr;
  // The bytes belong to the BIO and have no terminating zero, so they are copied by length before
  // it is freed.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string Pem(EVP_PKEY* key) {
  std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

constexpr const char* kLoopbackNames = "IP:127.0.0.1,DNS:localhost";

}  // namespace

struct TestCa::Keys {
  // Members initialise in this order, so each key exists before the certificate made from it.
  Key caKey = NewKey();
  Cert ca = Make(caKey.get(), "Hall Test CA", nullptr, nullptr, -1, 30, nullptr);
  Key strangerKey = NewKey();
  Cert stranger = Make(strangerKey.get(), "Hall Stranger CA", nullptr, nullptr, -1, 30, nullptr);
};

TestCa::TestCa() : keys_(new Keys), certPem_(Pem(keys_->ca.get())) {}

TestCa::~TestCa() { delete keys_; }

std::string TestCa::WriteCert(const std::filesystem::path& path) const {
  std::ofstream(path, std::ios::binary) << certPem_;
  return path.string();
}

TlsIdentity TestCa::Issue(Kind kind) const {
  Key key = NewKey();
  X509* issuer = keys_->ca.get();
  EVP_PKEY* issuerKey = keys_->caKey.get();
  long from = -1, to = 30;
  const char* names = kLoopbackNames;
  switch (kind) {
    case Kind::Good:
      break;
    case Kind::Untrusted:
      // Signer certificate and key change together; a mixed pair would name one CA and carry
      // another's signature.
      issuer = keys_->stranger.get();
      issuerKey = keys_->strangerKey.get();
      break;
    case Kind::Expired:
      // The window runs from three days ago to one day ago, so it is closed whatever the time of
      // day.
      from = -3;
      to = -1;
      break;
    case Kind::WrongHost:
      names = "DNS:wrong.host.invalid";
      break;
  }
  Cert cert = Make(key.get(), "hall test server", issuer, issuerKey, from, to, names);
  return {Pem(cert.get()), Pem(key.get())};
}

}  // namespace halltest
