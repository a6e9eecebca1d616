/*
 * Copies a texture's pixels into colours with float channels and answers pixel reads with the
 * coordinates clamped, so a block hanging over an edge repeats the border pixels.
 */
#include "effects/jpeg/BitmapData.h"

#include <algorithm>

#include "engine/Texture2D.h"

namespace hostcore {

BitmapData::BitmapData(const engine::Texture2D& texture) : width(texture.width()), height(texture.height()) {
  const std::vector<engine::Color32> p = texture.GetPixels32();
  pixels.assign(p.begin(), p.end());
}

const engine::Color& BitmapData::getPixelColor(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

}  // namespace hostcore
