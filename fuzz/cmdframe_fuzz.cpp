// The command socket's receive accumulator on arbitrary server bytes, cut into reads of sizes
// the input chooses: it must never crash, read outside its bytes or keep more than one
// frame's worth, and the same stream must post the same commands however it is cut.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/CommandFrames.h"

namespace {

using Posted = std::vector<std::pair<int, std::vector<std::uint8_t>>>;

// Feeds `stream` in reads of the given sizes (cycled); answers what was posted and whether it failed.
bool Run(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> sizes, Posted& posted) {
  hostcore::CommandFrameReader reader;
  std::size_t at = 0;
  for (std::size_t i = 0; at < stream.size(); ++i) {
    const std::size_t want = sizes.empty() ? stream.size() : 1 + sizes[i % sizes.size()] * 37u;
    const std::size_t n = std::min(want, stream.size() - at);
    const auto failed = reader.Feed(stream.subspan(at, n), [&](int code, std::span<const std::uint8_t> payload) {
      posted.emplace_back(code, std::vector<std::uint8_t>(payload.begin(), payload.end()));
    });
    if (failed) return false;
    // Never more than one frame's worth of kept bytes, whatever was announced.
    if (reader.Buffered() > 4 + hostcore::CommandFrames::kMaxFrame) std::abort();
    at += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says how many of the next bytes are read sizes.
  const std::size_t count = std::min<std::size_t>(data[0] % 16, size - 1);
  const std::span<const std::uint8_t> sizes(data + 1, count);
  const std::span<const std::uint8_t> stream(data + 1 + count, size - 1 - count);
  Posted cut, whole;
  const bool cutOk = Run(stream, sizes, cut);
  const bool wholeOk = Run(stream, {}, whole);
  if (cutOk != wholeOk) std::abort();
  if (cutOk && cut != whole) std::abort();
  return 0;
}
