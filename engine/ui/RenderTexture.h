#pragma once
// RenderTexture: a texture a camera renders into. Here a record of its size, depth-buffer
// bits and format; the pixels and blits come with the renderer. Main thread only.

#include <memory>
#include <string>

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
  void SetSize(int width, int height);
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  bool isCreated() const { return created_; }
  bool Create() { return created_ = true; }
  void Release() { created_ = false; }

  static std::shared_ptr<RenderTexture> New(int width, int height, int depth = 24,
                                            RenderTextureFormat format = RenderTextureFormat::ARGB32) {
    return std::make_shared<RenderTexture>(width, height, depth, format);
  }

 private:
  int width_;
  int height_;
  int depth_;
  RenderTextureFormat format_;
  bool created_ = false;
};

}  // namespace engine
