// Any text as a WebSocket URI: no crash; what parses is usable for a connection, and the text
// for the log keeps neither user-info nor query.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/WebSocketUri.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto uri = engine::WebSocketUri::Parse(text)) {
    if (uri->host.empty() || uri->port == 0 || uri->target.empty() || uri->target[0] != '/') std::abort();
    if (uri->target.find('#') != std::string::npos) std::abort();
    if (uri->hostHeader.find_first_of("@/?# ") != std::string::npos) std::abort();
  }
  const std::string logged = engine::WebSocketUri::ForLog(text);
  if (logged.find_first_of("?#") != std::string::npos) std::abort();
  if (logged.size() > text.size()) std::abort();
  return 0;
}
