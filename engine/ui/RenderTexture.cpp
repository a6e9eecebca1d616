#include "engine/ui/RenderTexture.h"

#include <algorithm>

namespace engine {

namespace {
int ValidDepth(int d) { return d == 0 || d == 16 || d == 24 || d == 32 ? d : 24; }
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format, std::string name)
    : Texture(std::move(name), {}),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      depth_(ValidDepth(depth)),
      format_(format) {}

void RenderTexture::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

}  // namespace engine
