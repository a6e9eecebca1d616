// The emoji table loader on arbitrary text: it must not crash; a load either succeeds or stops
// with an error, and every entry it kept is a placeholder key with finite numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/EmojiText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hostui::EmojiText::Table table;
  std::string error;
  const bool ok = hostui::EmojiText::LoadTable(text, table, error);
  if (ok != error.empty()) std::abort();
  for (const auto& [key, info] : table)
    if (!std::isfinite(info.x) || !std::isfinite(info.y) || !std::isfinite(info.size) || info.len != 0) std::abort();
  return 0;
}
