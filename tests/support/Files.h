#pragma once
// Whole-file reads for checking what the code under test wrote.

#include <filesystem>
#include <string>

#include "engine/ReadFile.h"

namespace halltest {

// The file's bytes; empty when it cannot be opened (tests compare against expected content).
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  return engine::ReadWholeFile(path.string()).value_or("");
}

}  // namespace halltest
