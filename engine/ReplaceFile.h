#pragma once
// Replacing a file as a whole, for files the user keeps (preferences, account files): a crash
// or a full disk leaves either the old file or the new one, never a mix.

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Writes `bytes` to a fresh 0600 file beside `path`, syncs it, renames it over `path` and syncs
// the folder. On failure answers false with `error` saying what failed; the old file stays and
// no temporary is left. Safe to call from any thread (for different paths).
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
