/*
 * Stores a picture as one tightly packed byte buffer and does its pixel work on the CPU. Width,
 * height, format and buffer must change together, since each pixel's offset is computed from the
 * first three. The bulk copies go through GetPixel32 and SetPixel, which deal with the format,
 * while decoding and PNG encoding are left to ImageCodec.
 */
#include "engine/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/ImageCodec.h"
#include "engine/Screen.h"

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format, std::string name)
    : Texture(std::move(name), {}), width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
  // Widened to size_t before multiplying, so a large picture does not overflow int. A 4 x 2 RGB24
  // picture gets 24 bytes.
  pixels_.assign(size_t(width_) * size_t(height_) * size_t(bytesPerPixel()), 0);
}

// Takes the buffer as given: it must hold width * height * 4 bytes, because format_ keeps its
// RGBA32 default.
Texture2D::Texture2D(std::string name, std::string path, int width, int height, std::vector<uint8_t> rgba)
    : Texture(std::move(name), std::move(path)), width_(width), height_(height), pixels_(std::move(rgba)) {}

std::shared_ptr<Texture2D> Texture2D::Decode(std::string name, std::string path, const uint8_t* data,
                                             size_t size, std::string& error) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!ImageCodec::Decode(data, size, w, h, rgba, error)) return nullptr;
  // The constructor is private, so make_shared cannot call it.
  return std::shared_ptr<Texture2D>(new Texture2D(std::move(name), std::move(path), w, h, std::move(rgba)));
}

void Texture2D::Reinitialize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(size_t(width_) * size_t(height_) * size_t(bytesPerPixel()), 0);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  // An empty picture has no edge pixel, and clamping to an upper bound of -1 would be undefined.
  if (width_ == 0 || height_ == 0) return Color32(0, 0, 0, 0);
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In an RGBA32 picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * size_t(bytesPerPixel());
  return Color32(p[0], p[1], p[2], format_ == TextureFormat::RGBA32 ? p[3] : 255);
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * size_t(bytesPerPixel());
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  if (format_ == TextureFormat::RGBA32) p[3] = c.a;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out;
  out.reserve(size_t(width_) * size_t(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(GetPixel32(x, y));
  return out;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != size_t(width_) * size_t(height_)) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, pixels[size_t(y) * size_t(width_) + size_t(x)]);
  return true;
}

void Texture2D::ReadPixels(const uint8_t* rgba, int srcWidth, int srcHeight, Rect source, int destX,
                           int destY) {
  if (!rgba) return;
  // The origin rounds down but the size is truncated: x = -0.5 starts at column -1, which is
  // skipped, and a width of 2.9 covers 2 columns.
  int x0 = int(std::floor(source.x)), y0 = int(std::floor(source.y));
  int w = int(source.width), h = int(source.height);
  for (int dy = 0; dy < h; ++dy) {
    int sy = y0 + dy;
    if (sy < 0 || sy >= srcHeight) continue;
    for (int dx = 0; dx < w; ++dx) {
      int sx = x0 + dx;
      if (sx < 0 || sx >= srcWidth) continue;
      const uint8_t* p = rgba + (size_t(sy) * size_t(srcWidth) + size_t(sx)) * 4;
      SetPixel(destX + dx, destY + dy, Color32(p[0], p[1], p[2], p[3]));
    }
  }
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
  const std::vector<Color32>& screen = Screen::pixels();
  static_assert(sizeof(Color32) == 4, "screen pixels are packed RGBA");
  // A frame buffer that does not match the screen size would be read out of bounds or with shifted
  // rows.
  if (screen.size() != size_t(Screen::width()) * size_t(Screen::height())) return;
  ReadPixels(reinterpret_cast<const uint8_t*>(screen.data()), Screen::width(), Screen::height(), source, destX, destY);
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size, std::string& error) {
  // Decoding into locals leaves the picture untouched on failure.
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!ImageCodec::Decode(data, size, w, h, rgba, error)) return false;
  width_ = w;
  height_ = h;
  format_ = TextureFormat::RGBA32;
  pixels_ = std::move(rgba);
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  return ImageCodec::EncodePng(width_, height_, bytesPerPixel(), pixels_.data());
}

}  // namespace engine
