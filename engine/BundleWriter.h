#pragma once
// Writes asset bundles: deterministic zip archives (entries in the given order, a fixed time
// stamp, deflate), optionally behind a run of zero bytes. The `hall pack` tool, the build of
// the demo package and the tests use it. Safe to call from any thread (no shared state).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class BundleWriter {
 public:
  using Entry = std::pair<std::string, std::vector<uint8_t>>;  // entry path, bytes

  // The archive bytes of `entries`, in that order. False with `error` set when libzip fails.
  static bool Build(const std::vector<Entry>& entries, std::vector<uint8_t>& out, std::string& error);

  // Every regular file below `srcDir`, sorted by relative path, as entries
  // "assets/<bundleName>/<relative path>"; a link to a file counts under its own name. False
  // with `error` naming it for a link that leads outside `srcDir` or a name that could not
  // stay below the bundle's folder ("..", a backslash).
  static bool CollectFolder(const std::filesystem::path& srcDir, const std::string& bundleName,
                            std::vector<Entry>& out, std::string& error);

  // The bundle name of an output file: its file name without a trailing ".u3d".
  static std::string BundleNameOf(const std::filesystem::path& outFile);

  // Packs `srcDir` into `outFile` behind `header` and then `offset` zero bytes. Nothing is
  // written when the folder cannot be packed.
  static bool PackFolder(const std::filesystem::path& srcDir, const std::filesystem::path& outFile,
                         uint64_t offset, std::string& error, std::string_view header = {});
};

}  // namespace engine
