#pragma once
// Reading a file as a whole. Safe to call from any thread.

#include <optional>
#include <string>

namespace engine {

// The file's bytes; none when it cannot be opened or a read fails part-way.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace engine
