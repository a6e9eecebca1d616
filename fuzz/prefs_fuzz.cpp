// The preferences file reader on arbitrary file bytes: it must load or start empty, never
// read outside the input, and what it loaded must save and load back the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "tests/support/TempDir.h"

namespace {
// One folder per process, removed when the process ends.
std::string Folder() {
  static const halltest::TempDir scratch("hall-prefs-fuzz-");
  return scratch.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::Prefs;
  engine::Application::SetPersistentDataPath(Folder());
  std::ofstream(Prefs::filePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Prefs::Reset();
  const std::string probe = Prefs::GetString("a");
  // Force a rewrite of what was read, then read it again.
  Prefs::SetString("\x01written", "1");
  if (!Prefs::Save()) std::abort();
  Prefs::Reset();
  if (Prefs::GetString("a") != probe || Prefs::GetString("\x01written") != "1") std::abort();
  Prefs::Reset();
  return 0;
}
