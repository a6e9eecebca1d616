/*
 * Converts between compressed images and raw pixels in memory, with stb doing the coding. stb
 * works top row first, so both directions pass through the same row flip: decoding flips its
 * result, encoding flips a copy of its input.
 */
#include "engine/ImageCodec.h"

#include <cstring>
#include <limits>

// Static copies of the coders keep their symbols private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {
namespace {

// Swaps rows from both ends towards the middle through a one-row buffer. With height 3 only rows 0
// and 2 change places; the middle row stays.
void FlipRows(uint8_t* pixels, int height, size_t rowBytes) {
  std::vector<uint8_t> tmp(rowBytes);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(tmp.data(), pixels + size_t(top) * rowBytes, rowBytes);
    std::memcpy(pixels + size_t(top) * rowBytes, pixels + size_t(bottom) * rowBytes, rowBytes);
    std::memcpy(pixels + size_t(bottom) * rowBytes, tmp.data(), rowBytes);
  }
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool ImageCodec::Decode(const uint8_t* data, size_t size, int& width, int& height,
                        std::vector<uint8_t>& rgba, std::string& error) {
  // stb takes the length as an int, so a larger size would be cut by the casts below.
  if (size == 0 || size > size_t(std::numeric_limits<int>::max())) {
    error = "not an image: bad size";
    return false;
  }
  int w = 0, h = 0, comp = 0;
  // Reads the dimensions from the header alone, so the cap can be applied before the pixels are
  // decoded.
  if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) {
    error = std::string("not an image: ") + stbi_failure_reason();
    return false;
  }
  // The product is taken in 64 bits. 16384x4096 is exactly the cap of 67108864 pixels and passes;
  // 16384x16384 meets the side limit but is refused.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || uint64_t(w) * uint64_t(h) > kMaxPixels) {
    error = "image of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds the cap";
    return false;
  }
  // The final 4 makes stb deliver RGBA whatever the file holds; comp still receives the file's own
  // channel count.
  stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
  if (!pixels) {
    error = std::string("corrupt image: ") + stbi_failure_reason();
    return false;
  }
  width = w;
  height = h;
  rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  // The buffer belongs to stb and is released with its own call, after the pixels have been copied
  // out.
  stbi_image_free(pixels);
  FlipRows(rgba.data(), h, size_t(w) * 4);
  return true;
}

std::vector<uint8_t> ImageCodec::EncodePng(int width, int height, int channels, const uint8_t* pixels) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels) return out;
  // Rows are tightly packed: a 5-pixel row of 3 channels takes 15 bytes, with no padding expected
  // in the input.
  size_t rowBytes = size_t(width) * size_t(channels);
  std::vector<uint8_t> topDown(pixels, pixels + rowBytes * size_t(height));
  FlipRows(topDown.data(), height, rowBytes);
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, channels, topDown.data(), int(rowBytes)))
    out.clear();
  return out;
}

}  // namespace engine
