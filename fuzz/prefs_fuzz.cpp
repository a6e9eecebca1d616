// The preferences file reader on arbitrary file bytes: it must load or start empty, never
// read outside the input, and what it loaded must save and load back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Application.h"
#include "engine/Prefs.h"

namespace {
// One folder per process, removed when the process ends.
struct Scratch {
  std::string dir =
      (std::filesystem::temp_directory_path() / ("hall-prefs-fuzz-" + std::to_string(::getpid()))).string();
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const std::string& Folder() {
  static const Scratch scratch;
  return scratch.dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::Prefs;
  std::filesystem::create_directories(Folder());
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
