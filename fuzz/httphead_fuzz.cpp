// Any bytes as the lines of a response head: no crash, and what parses keeps its promises
// (a three-digit status, lengths that are not negative, ranges in order and inside the total).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/HttpHead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    if (const auto status = engine::ParseStatusLine(line)) {
      if (status->status < 100 || status->status > 999) std::abort();
      if (status->reason.find_first_of("\r\n") != std::string::npos) std::abort();
      (void)engine::StandardReason(status->status);
    }
    if (const auto header = engine::ParseHeaderLine(line)) {
      if (header->first.empty() || header->first.find_first_of(" \t\r\n") != std::string::npos) std::abort();
      if (const auto length = engine::ParseContentLength(header->second); length && *length < 0) std::abort();
      if (const auto range = engine::ParseContentRange(header->second)) {
        if (range->first < 0 || (range->last >= 0 && range->last < range->first)) std::abort();
        if (range->total >= 0 && range->last >= range->total) std::abort();
      }
    }
  }
  return 0;
}
