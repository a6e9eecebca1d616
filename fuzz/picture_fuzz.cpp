// Any bytes as the picture behind BestHttpWWW.texture: no crash, and a picture that decodes
// stays within the engine's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ImageCodec.h"
#include "engine/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto texture = engine::Texture2D::Decode("www", "fuzz", data, size, error);
  if (texture) {
    if (texture->width() <= 0 || texture->height() <= 0) std::abort();
    if (texture->width() > engine::ImageCodec::kMaxSide || texture->height() > engine::ImageCodec::kMaxSide) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
