#pragma once
// Texture2D: a picture in memory (there is no GPU): width, height, format and pixels, with
// pixel reads and writes, decoding (LoadImage) and PNG encoding. Row 0 is the bottom row.
// Pictures in bundles load as RGBA32. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Texture.h"
#include "engine/Math.h"

namespace engine {

enum class TextureFormat { RGB24, RGBA32 };

class Texture2D final : public Texture {
 public:
  static constexpr AssetKind kKind = AssetKind::Texture;

  // A texture made in code, every pixel transparent black (black for RGB24).
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, std::string name = {});
  AssetKind kind() const override { return kKind; }

  // Decodes PNG or JPEG bytes from a bundle entry; null with `error` set when they are none.
  static std::shared_ptr<Texture2D> Decode(std::string name, std::string path, const uint8_t* data,
                                           size_t size, std::string& error);

  int width() const override { return width_; }
  int height() const override { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }

  // Out-of-range coordinates are clamped to the edge, as texture reads are.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return Color(GetPixel32(x, y)); }
  // Out-of-range writes are ignored. RGB24 drops alpha.
  void SetPixel(int x, int y, Color32 c);
  void SetPixel(int x, int y, Color c) { SetPixel(x, y, Color32(c)); }
  std::vector<Color32> GetPixels32() const;  // row by row from the bottom
  // Needs exactly width*height colours; false otherwise.
  bool SetPixels32(const std::vector<Color32>& pixels);

  // The pixel bytes, row by row from the bottom, bytesPerPixel() each.
  const std::vector<uint8_t>& rawData() const { return pixels_; }
  std::vector<uint8_t>& rawData() { return pixels_; }

  // Copies the rectangle `source` of an RGBA picture (`srcWidth` x `srcHeight`, row 0 at the
  // bottom) to (destX, destY) of this texture; parts outside either picture are skipped.
  void ReadPixels(const uint8_t* rgba, int srcWidth, int srcHeight, Rect source, int destX, int destY);
  // The same from the engine's screen frame buffer (Screen::pixels()).
  void ReadPixels(Rect source, int destX, int destY);

  // New size, every pixel transparent black (the format stays).
  void Reinitialize(int width, int height);

  // Replaces size and pixels by a decoded PNG or JPEG (format becomes RGBA32).
  bool LoadImage(const uint8_t* data, size_t size, std::string& error);
  std::vector<uint8_t> EncodeToPNG() const;

 private:
  Texture2D(std::string name, std::string path, int width, int height, std::vector<uint8_t> rgba);

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
