/*
 * Sets up OpenSSL contexts and connections so that peers are verified against the system store, an
 * optional CA file and the expected host. SetCaFile stores the path under a mutex, and Apply reads
 * it for each context it is given. ExpectHost works on a single connection and must run before its
 * handshake.
 */
#include "engine/TlsTrust.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <mutex>

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::string caFile;  // guarded by mutex
};

State& S() {
  static State s;
  return s;
}

std::string LastSslError() {
  // Takes the oldest queued error and drops the rest, so that they are not blamed on a later call.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "unknown error";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

bool IsAddress(const std::string& host) {
  ASN1_OCTET_STRING* ip = a2i_IPADDRESS(host.c_str());
  if (!ip) return false;
  ASN1_OCTET_STRING_free(ip);
  return true;
}

}  // namespace

void TlsTrust::SetCaFile(std::string path) {
  std::lock_guard lock(S().mutex);
  S().caFile = std::move(path);
}

std::string TlsTrust::CaFile() {
  std::lock_guard lock(S().mutex);
  return S().caFile;
}

bool TlsTrust::Apply(SSL_CTX* ctx, std::string& error) {
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  // A system without a store still verifies: against the extra file alone, or nothing.
  SSL_CTX_set_default_verify_paths(ctx);
  ERR_clear_error();
  // A copy, so the lock is not held while the file is read.
  const std::string file = CaFile();
  if (file.empty()) return true;
  if (SSL_CTX_load_verify_locations(ctx, file.c_str(), nullptr) != 1) {
    error = "the CA file of tlsCaFile cannot be loaded: " + LastSslError();
    return false;
  }
  return true;
}

bool TlsTrust::ExpectHost(SSL* ssl, const std::string& host) {
  const bool address = IsAddress(host);
  if (!address && SSL_set_tlsext_host_name(ssl, host.c_str()) != 1) return false;
  // An address is matched against the certificate's IP entries, a name against its DNS ones.
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
  // Refuses wildcards inside a label, such as "w*.example.com"; "*.example.com" still matches.
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  const int ok = address ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())
                         : X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
  ERR_clear_error();
  return ok == 1;
}

}  // namespace engine
