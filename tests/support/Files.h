#pragma once
// Whole-file reads for checking what the code under test wrote.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace halltest {

// The file's bytes; empty when it cannot be opened (tests compare against expected content).
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace halltest
