#pragma once
// A certificate authority made at test time, and server certificates it (or a stranger) signs,
// for TLS tests against the loopback peers. Keys are P-256, so making them is quick.

#include <filesystem>
#include <string>

namespace halltest {

// A server's certificate and private key, both PEM.
struct TlsIdentity {
  std::string certPem;
  std::string keyPem;
};

class TestCa {
 public:
  enum class Kind {
    Good,       // signed by this CA, valid now, names 127.0.0.1 and localhost
    Untrusted,  // the same names, signed by a CA nobody trusts
    Expired,    // signed by this CA, ended yesterday
    WrongHost,  // signed by this CA, names only wrong.host.invalid
  };

  TestCa();
  ~TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  const std::string& CertPem() const { return certPem_; }
  // Writes the CA certificate to `path` (for the tlsCaFile setting); answers the path.
  std::string WriteCert(const std::filesystem::path& path) const;
  TlsIdentity Issue(Kind kind) const;

 private:
  struct Keys;
  Keys* keys_;
  std::string certPem_;
};

}  // namespace halltest
