/*
 * Colours a text mesh by height: Apply takes the triangle stream out of the builder, ApplyGradient
 * overwrites the vertex colours, and the stream is put back. The setters store a colour first and
 * then mark the graphic, so the rebuild already sees the new value.
 */
#include "ui/Gradient.h"

#include <algorithm>

namespace hostui {

void Gradient::SetTopColor(engine::Color32 c) {
  topColor = c;
  MarkGraphic();
}

void Gradient::SetBottomColor(engine::Color c) {
  bottomColor = c;
  MarkGraphic();
}

void Gradient::Apply(engine::MeshBuilder& mb) {
  if (!IsActive()) return;
  mb.GetTriangleStream(stream_);
  if (stream_.empty()) return;
  ApplyGradient(stream_, 0, static_cast<int>(stream_.size()));
  mb.SetTriangleStream(stream_);
}

void Gradient::ApplyGradient(std::vector<engine::UiVertex>& vertices, int first, int end) const {
  if (vertices.empty()) return;
  const int n = static_cast<int>(vertices.size());
  first = std::clamp(first, 0, n);
  // Clamped against the clamped `first`, so first 5 and end 2 give an empty range.
  end = std::clamp(end, first, n);
  float lo = vertices[0].position.y, hi = lo;
  for (int i = first; i < end; ++i) {
    lo = std::min(lo, vertices[static_cast<std::size_t>(i)].position.y);
    hi = std::max(hi, vertices[static_cast<std::size_t>(i)].position.y);
  }
  const float span = hi - lo;
  const engine::Color top(topColor);
  for (int i = first; i < end; ++i) {
    engine::UiVertex& v = vertices[static_cast<std::size_t>(i)];
    // Heights from 10 to 30 give a vertex at 15 t = 0.25; a zero span must not be divided by.
    const float t = span > 0 ? (v.position.y - lo) / span : 0.0f;
    v.color = engine::Color32(engine::Color::Lerp(bottomColor, top, t));
  }
}

}  // namespace hostui
