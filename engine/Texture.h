#pragma once
// Texture: what a picture-using component can draw from, whatever holds the pixels (a
// Texture2D in memory, a RenderTexture record a camera renders into). Main thread only.

#include <string>

#include "engine/Asset.h"

namespace engine {

class Texture : public Asset {
 public:
  virtual int width() const = 0;
  virtual int height() const = 0;

  // Any texture kind, or null (the exact-kind cast of Asset does not serve a base class).
  static Texture* From(Asset* asset);

 protected:
  Texture(std::string name, std::string path) : Asset(std::move(name), std::move(path)) {}
};

}  // namespace engine
