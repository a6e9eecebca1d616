#pragma once
// PNG and JPEG decoding (stb_image) and PNG encoding (stb_image_write) for textures.
// Pixel rows run bottom-up (row 0 is the bottom of the picture), as textures store them.
// Safe to call from any thread (no shared state).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ImageCodec {
 public:
  // A picture larger than this is refused before any pixel memory is reserved.
  static constexpr int kMaxSide = 16384;
  static constexpr uint64_t kMaxPixels = 64ull << 20;

  // Decodes a PNG or JPEG into 4 bytes per pixel.
  static bool Decode(const uint8_t* data, size_t size, int& width, int& height,
                     std::vector<uint8_t>& rgba, std::string& error);

  // Encodes `channels` (3 or 4) bytes per pixel as PNG; empty on failure.
  static std::vector<uint8_t> EncodePng(int width, int height, int channels, const uint8_t* pixels);
};

}  // namespace engine
