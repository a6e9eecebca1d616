/*
 * Follows each text geometry update with a fresh snapshot of the generator's results, passed to
 * the callback.
 */
#include "engine/ui/MeshText.h"

#include <algorithm>

namespace engine {

void MeshText::UpdateGeometry() {
  Text::UpdateGeometry();
  auto info = std::make_shared<MeshTextInfo>();
  const TextGenerator& gen = cachedTextGenerator();
  info->characterCount = std::max(gen.characterCount() - 1, 0);
  info->visibleCharacterCount = gen.characterCountVisible();
  info->lineCount = gen.lineCount();
  info->vertexCount = mesh().vertexCount();
  const float unitsPerPixel = 1.f / pixelsPerUnit();
  info->corners.reserve(gen.verts().size());
  // Dividing by pixels per unit takes generator positions to local units.
  for (const UiVertex& v : gen.verts()) info->corners.push_back(v.position * unitsPerPixel);
  info->charIndices = gen.quadCharIndices();
  // Stored before the callback runs, so info() already returns this build there.
  info_ = info;
  if (onMeshBuilt_) onMeshBuilt_(info_);
}

}  // namespace engine
