// Util: the encrypted account file, kept by XXTeaFile.
#include "startup/Util.h"
#include "startup/XXTeaFile.h"

namespace hostcore {

std::string Util::LoadFileByXXTea(const std::string& path) { return XXTeaFile::LoadFileByXXTea(path); }

bool Util::SaveFileByXXTea(const std::string& path, const std::string& text) {
  return XXTeaFile::SaveFileByXXTea(path, text);
}

}  // namespace hostcore
