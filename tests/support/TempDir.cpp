#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace halltest {

TempDir::TempDir(std::string stem) {
  // Parameterised test names carry '/': keep the folder one level deep.
  std::replace(stem.begin(), stem.end(), '/', '_');
  std::string templ = (std::filesystem::temp_directory_path() / (stem + "XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + templ);
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace halltest
