// Any sequence of frame bodies through the joiner: the input is cut into bodies by one
// length byte each. No crash, at most 255 held slices, messages no larger than they allow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/mom/Joiner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mom::Joiner joiner;
  std::vector<uint8_t> message;
  size_t at = 0;
  while (at < size) {
    size_t length = data[at++];
    if (length == 0xFF) length = 4096;  // now and then a full frame: repeat the rest
    // The body is the input read on from `at`, wrapping round to its start.
    std::vector<uint8_t> body(length);
    for (size_t filled = 0, from = at % size; filled < length; from = 0) {
      const size_t n = std::min(length - filled, size - from);
      std::memcpy(body.data() + filled, data + from, n);
      filled += n;
    }
    at += length < 0xFF ? length : 0;
    joiner.Add(std::move(body), message);
    if (joiner.HeldSlices() > mom::Joiner::kMaxHeldSlices) std::abort();
    if (message.size() > (mom::Joiner::kMaxHeldSlices + 1) * 4095) std::abort();
  }
  return 0;
}
