#pragma once
// The template fields every renderer kind shares: enabled, sorting layer and order, and the
// shared material (an asset name in the template's bundle). Main thread only.

#include "engine/Asset.h"
#include "engine/Material.h"
#include "engine/Reflection.h"
#include "engine/ui/Renderer.h"

namespace engine {

template <class T>
void RendererFields(Reflection::Builder<T>& b) {
  b.Property("enabled", &Renderer::enabled, &Renderer::SetEnabled)
      .Property("sortingLayerID", &Renderer::sortingLayerID, &Renderer::SetSortingLayerID)
      .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder)
      .Property(
          "sharedMaterial", [](const T& r) { return r.sharedMaterial(); },
          [](T& r, Material* m) { r.SetSharedMaterial(Asset::SharedFrom(m)); });
}

}  // namespace engine
