#pragma once
// Sprite: a rectangle of a texture with a pivot (0..1 in the rectangle, (0.5, 0.5) the
// centre). A picture entry loads as a whole-picture sprite; a sprite sheet side file
// ("<picture name>.sprites.json" beside the picture) names more. Main thread only.

#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace engine {

class Sprite final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Sprite;
  Sprite(std::string name, std::string path, std::shared_ptr<Texture2D> texture, Rect rect,
         Vector2 pivot = {0.5f, 0.5f})
      : Asset(std::move(name), std::move(path)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}
  AssetKind kind() const override { return kKind; }

  // Null once the texture is destroyed.
  Texture2D* texture() const { return texture_ && !texture_->isDestroyed() ? texture_.get() : nullptr; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }

 private:
  std::shared_ptr<Texture2D> texture_;  // a sprite keeps its picture loaded
  Rect rect_;
  Vector2 pivot_;
};

}  // namespace engine
