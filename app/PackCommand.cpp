// `hall pack SRC_DIR OUT_FILE [--offset N] [--name-header]`: writes an asset bundle from a folder.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "engine/BundleWriter.h"
#include "startup/EncryptionFile.h"

namespace {

// Lobby bundles use 128; anything past a megabyte is a typing error, not a layout.
constexpr uint64_t kMaxOffset = 1u << 20;

int Usage(const char* why) {
  std::fprintf(stderr, "hall pack: %s\nusage: hall pack SRC_DIR OUT_FILE [--offset N] [--name-header]\n", why);
  return 2;
}

bool ParseOffset(std::string_view text, uint64_t& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && out <= kMaxOffset;
}

}  // namespace

int RunPack(int argc, char** argv) {
  std::vector<std::string> paths;
  uint64_t offset = 0;
  bool nameHeader = false;  // the header made from OUT_FILE's name, for bundles loaded by name
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--offset") {
      if (++i >= argc || !ParseOffset(argv[i], offset)) return Usage("--offset needs a byte count up to 1048576");
    } else if (arg == "--name-header") {
      nameHeader = true;
    } else if (arg.starts_with("--")) {
      return Usage("unknown option");
    } else {
      paths.emplace_back(arg);
    }
  }
  if (paths.size() != 2) return Usage("needs SRC_DIR and OUT_FILE");
  std::string error;
  const std::string header = nameHeader ? hostcore::EncryptionFile::HeaderOf(paths[1]) : std::string();
  if (!engine::BundleWriter::PackFolder(paths[0], paths[1], offset, error, header)) {
    std::fprintf(stderr, "hall pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
