#pragma once
// The calling thread's stack as text, one frame a line (innermost first, this function left
// out), as the C library's backtrace symbols give them. Safe to call from any thread.

#include <string>

namespace engine {

std::string CurrentStackText(int maxFrames = 64);

}  // namespace engine
