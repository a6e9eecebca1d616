/*
 * Captures the calling thread's stack with backtrace and joins the symbol lines, giving an empty
 * string when no caller's frame is found.
 */
#include "engine/StackText.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace engine {

std::string CurrentStackText(int maxFrames) {
  maxFrames = std::clamp(maxFrames, 1, 256);
  // One slot more for this function's own frame: 64 asked for captures up to 65.
  std::vector<void*> frames(static_cast<std::size_t>(maxFrames) + 1);
  const int n = ::backtrace(frames.data(), static_cast<int>(frames.size()));
  if (n <= 1) return {};
  char** symbols = ::backtrace_symbols(frames.data(), n);
  if (!symbols) return {};
  std::string out;
  for (int i = 1; i < n; ++i) {  // frame 0 is this function
    out += symbols[i];
    out += '\n';
  }
  std::free(symbols);
  return out;
}

}  // namespace engine
