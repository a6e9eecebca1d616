// Any byte stream through the receive buffer and the frame extractor, in receives of sizes
// taken from the input itself: no crash, no read outside the buffer, bounded memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/mom/CircularBuffer.h"
#include "net/mom/Extractor.h"
#include "net/mom/Logger.h"
#include "net/mom/NullLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (mom::Logger::Set(std::make_shared<mom::NullLog>()), true);
  (void)quiet;
  if (size == 0) return 0;
  std::span<const uint8_t> input(data, size);
  size_t chunk = 1 + input[0] * 17;  // receive size pattern from the first byte
  input = input.subspan(1);
  mom::CircularBuffer buffer(4096);
  mom::Extractor extractor(4096);
  while (!input.empty()) {
    size_t n = buffer.Write(input.first(std::min(chunk, input.size())));
    if (n == 0) std::abort();  // the extractor must always leave room for the next receive
    input = input.subspan(n);
    int count = 0;
    if (extractor.Process(buffer, count) == mom::PackerError::Failed) break;
    for (const auto& body : extractor.Packages)
      if (body.size() > extractor.PackageMaxSize) std::abort();
    extractor.Packages.clear();
    chunk = chunk * 5 % 4099 + 1;
  }
  return 0;
}
