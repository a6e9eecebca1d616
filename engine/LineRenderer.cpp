/*
 * Holds a line's points, read as world or local positions depending on a flag, and works out its
 * width, end colours and world bounds.
 */
#include "engine/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Transform.h"

namespace engine {

// A negative count empties the line; a smaller one drops points from the end.
void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<std::size_t>(std::max(n, 0))); }

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  return worldSpace_ ? p : transform()->TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const {
  // NaN would pass through clamp, so any non-finite t, even +infinity, gives the start width.
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  return startWidth_ + (endWidth_ - startWidth_) * t;
}

void LineRenderer::SetEnds(Color start, Color end) {
  gradient_.SetColorKeys({{start, 0}, {end, 1}});
  gradient_.SetAlphaKeys({{start.a, 0}, {end.a, 1}});
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return Renderer::bounds();
  // Starts at the first point, so the box doesn't take in the origin needlessly.
  Bounds b(WorldPosition(0), {});
  for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
  return b;
}

}  // namespace engine
