// Any text through the legacy helper's UnEscapeURL: no crash, never longer than the input, and
// escaping what it gives and reading that back is the identity.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/WebForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string plain = engine::LegacyWeb::UnEscapeURL(text);
  if (plain.size() > text.size()) std::abort();
  if (engine::LegacyWeb::UnEscapeURL(engine::LegacyWeb::EscapeURL(plain)) != plain) std::abort();
  return 0;
}
