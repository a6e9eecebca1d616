#pragma once
#include <cstdint>

namespace mom {

// Outcome of a frame extraction step.
enum class PackerError : uint8_t { Success = 0, Running = 1, Failed = 2 };

}  // namespace mom
