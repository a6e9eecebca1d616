/*
 * Puts tinted, shifted copies of a graphic's triangles beneath the original, and marks the
 * graphic's vertices dirty when an effect setting changes. Apply unpacks the mesh to a stream,
 * AppendShadow adds copies at its end, a rotate brings them to the front, and SetTriangleStream
 * stores the result.
 */
#include "engine/ui/MeshEffect.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* MeshEffect::graphic() const { return node() ? node()->GetComponent<Graphic>() : nullptr; }

void MeshEffect::MarkGraphic() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::SetEffectColor(Color c) {
  color_ = c;
  MarkGraphic();
}

void Shadow::SetEffectDistance(Vector2 d) {
  distance_ = {std::clamp(d.x, -600.0f, 600.0f), std::clamp(d.y, -600.0f, 600.0f)};
  MarkGraphic();
}

void Shadow::SetUseGraphicAlpha(bool on) {
  useGraphicAlpha_ = on;
  MarkGraphic();
}

void Shadow::AppendShadow(std::vector<UiVertex>& stream, std::size_t start, std::size_t end, float x,
                          float y) const {
  const Color32 shade(color_);
  stream.reserve(stream.size() + (end - start));
  for (std::size_t i = start; i < end; ++i) {
    // The source range lies in the vector being appended to, so each vertex is copied out by index
    // before the push.
    UiVertex v = stream[i];
    v.position.x += x;
    v.position.y += y;
    Color32 c = shade;
    // Scales within 0 to 255: a shade alpha of 128 on a vertex alpha of 128 gives 128 * 128 / 255
    // = 64.
    if (useGraphicAlpha_) c.a = static_cast<std::uint8_t>(c.a * stream[i].color.a / 255);
    v.color = c;
    stream.push_back(v);
  }
}

// The copies come first so the original draws over them.
void Shadow::Apply(MeshBuilder& mb) {
  if (!IsActive()) return;
  std::vector<UiVertex> stream = mb.triangleStream();
  const std::size_t n = stream.size();
  AppendShadow(stream, 0, n, distance_.x, distance_.y);
  std::rotate(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n), stream.end());
  mb.SetTriangleStream(stream);
}

void Outline::Apply(MeshBuilder& mb) {
  if (!IsActive()) return;
  std::vector<UiVertex> stream = mb.triangleStream();
  const std::size_t n = stream.size();
  const Vector2 d = effectDistance();
  AppendShadow(stream, 0, n, d.x, d.y);
  // `n` stays the original count, so each pass copies the original and not the earlier copies.
  AppendShadow(stream, 0, n, d.x, -d.y);
  AppendShadow(stream, 0, n, -d.x, d.y);
  AppendShadow(stream, 0, n, -d.x, -d.y);
  std::rotate(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n), stream.end());
  mb.SetTriangleStream(stream);
}

}  // namespace engine

