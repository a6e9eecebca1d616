#pragma once
// Texture: what a picture-using component can draw from, whatever holds the pixels (a
// Texture2D in memory, a RenderTexture record a camera renders into). Main thread only.

#include <string>

#include "engine/Asset.h"

namespace engine {

// How a texture is read between texels and beyond its edges.
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };  // trilinear reads as bilinear
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Asset {
 public:
  virtual int width() const = 0;
  virtual int height() const = 0;

  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode m) { filterMode_ = m; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode m) { wrapMode_ = m; }

  // Any texture kind, or null (the exact-kind cast of Asset does not serve a base class).
  static Texture* From(Asset* asset);

 protected:
  Texture(std::string name, std::string path) : Asset(std::move(name), std::move(path)) {}

 private:
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
};

}  // namespace engine
