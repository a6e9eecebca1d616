#pragma once
// HostCore.Util: the host's static utility class. Its members are defined across several
// translation units, one per concern (UtilCore.cpp, UtilFiles.cpp, UtilCrypto.cpp, ...).

#include <cstdint>
#include <string>
#include <vector>

namespace hostcore {

class Util {
 public:
  Util() = delete;

  // ---- folders, logging and environment (UtilCore.cpp) ----

  // ---- files, digests, ciphers, formatting and web helpers (UtilFiles.cpp, UtilCrypto.cpp, UtilText.cpp, UtilWeb.cpp) ----

  // ---- the encrypted account file (UtilAccount.cpp) ----
};

}  // namespace hostcore
