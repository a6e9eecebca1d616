/*
 * Builds image and text bytes in memory from the arguments alone, and puts bytes on disk when a
 * test needs a real path.
 */
#include "Fixtures.h"

#include <filesystem>
#include <fstream>

#include "engine/ImageCodec.h"
#include "tests/support/TempDir.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace fixtures {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Png(int w, int h) {
  std::vector<uint8_t> rgba;
  // Coordinates are cast to bytes, so they wrap from 256 on: x = 256 gives red 0 again.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), {uint8_t(x), uint8_t(y), 7, 255});
  return engine::ImageCodec::EncodePng(w, h, 4, rgba.data());
}

std::vector<uint8_t> Jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
  std::vector<uint8_t> out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        // The encoder may hand over its output in several pieces, so each call appends to the
        // vector behind ctx.
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, 3, rgb.data(), 95);
  return out;
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  // The folder is shared by all calls in the process, so a repeated name overwrites the earlier
  // file.
  static const halltest::TempDir dir("hall_assets_");  // removed when the test process ends
  auto path = dir.path() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path.string();
}

}  // namespace fixtures
