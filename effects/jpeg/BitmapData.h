#pragma once
// BitmapData: the pixels a JPEG encoding reads, rows from the bottom up (the order a texture
// is read back in). BitString: one variable-length code. ByteArray: the growing output.
// Plain values: use each from one thread at a time.

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Texture2D;
}

namespace hostcore {

class BitmapData {
 public:
  BitmapData() = default;
  BitmapData(std::vector<engine::Color> pixels, int width, int height)
      : width(width), height(height), pixels(std::move(pixels)) {}
  explicit BitmapData(const engine::Texture2D& texture);

  // x and y held to the image; pixels[y × width + x]. Only for a non-empty image whose
  // pixel array covers it.
  const engine::Color& getPixelColor(int x, int y) const;

  int width = 0;
  int height = 0;
  std::vector<engine::Color> pixels;
};

struct BitString {
  int len = 0;  // bits
  int val = 0;  // in the low `len` bits, most significant first when written
};

class ByteArray {
 public:
  void writeByte(std::uint8_t b) { bytes_.push_back(b); }
  void writeBytes(const std::uint8_t* p, std::size_t n) { bytes_.insert(bytes_.end(), p, p + n); }
  std::vector<std::uint8_t> GetAllBytes() const { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }
  void Reserve(std::size_t n) { bytes_.reserve(n); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace hostcore
