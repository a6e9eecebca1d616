#pragma once
// RenderTexture: a texture a camera renders into: size, depth-buffer bits, format, filter (Texture's),
// samples and RGBA pixels (rows bottom to top, the layout of the screen's frame buffer), made
// on first use. Temporary render textures come from a pool keyed by their description: a
// released one is handed out again, one left unused for a while is freed at the render phase.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, RGB565 = 4, Default = 7 };

class RenderTexture final : public Texture {
 public:
  static constexpr AssetKind kKind = AssetKind::RenderTexture;
  // Sides below 1 are taken as 1; depth is 0, 16, 24 or 32 (others become 24).
  RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                std::string name = {});
  AssetKind kind() const override { return kKind; }

  int width() const override { return width_; }
  int height() const override { return height_; }
  // A new size drops the pixels (made again, transparent black, on next use).
  void SetSize(int width, int height);
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  // Samples per pixel: 1, 2, 4 or 8 (others become 1).
  int antiAliasing() const { return samples_; }
  void SetAntiAliasing(int samples);
  bool isCreated() const { return created_; }
  bool Create() { return created_ = true; }
  void Release() { created_ = false; }

  // width*height pixels, row y=0 at the bottom, whatever the format; transparent black when
  // first made.
  std::vector<Color32>& pixels();
  const std::vector<Color32>& pixels() const;
  bool hasPixels() const { return !pixels_.empty(); }
  Color32 GetPixel(int x, int y) const;  // clamped to the edge, as texture reads are
  void SetPixel(int x, int y, Color32 c);  // ignored outside
  void Fill(Color32 c);

  static std::shared_ptr<RenderTexture> New(int width, int height, int depth = 24,
                                            RenderTextureFormat format = RenderTextureFormat::ARGB32) {
    return std::make_shared<RenderTexture>(width, height, depth, format);
  }

  // ---- the temporary pool ----
  // A released texture of the same description when there is one (its pixels are left as they
  // were), else a new one. Filter and name are set back to bilinear and "" when handed out.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::ARGB32,
                                                     int samples = 1);
  // Back to the pool; a texture the pool did not hand out, or one released already, is ignored.
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  static void ReleaseTemporary(RenderTexture* texture);
  // Released temporaries unused for this many frames are freed.
  static constexpr int kTemporaryIdleFrames = 30;
  struct PoolFigures {
    std::size_t inUse = 0;
    std::size_t released = 0;
  };
  static PoolFigures poolFigures();

  // ---- driven by Engine ----
  static void FreeIdleTemporaries(std::int64_t frame);  // at the render phase
  static void ResetPool();

 private:
  void MakePixels() const;

  int width_;
  int height_;
  int depth_;
  RenderTextureFormat format_;
  int samples_ = 1;
  bool created_ = false;
  mutable std::vector<Color32> pixels_;
};

}  // namespace engine
