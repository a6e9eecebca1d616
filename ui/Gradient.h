#pragma once
// Gradient: a two-colour vertical gradient over the whole text, `bottomColor` at its lowest
// vertex to `topColor` at its highest, replacing the vertices' own colours; a flat stream takes
// `bottomColor`. Main thread only.

#include <vector>

#include "engine/Math.h"
#include "engine/ui/MeshEffect.h"

namespace hostui {

class Gradient : public engine::MeshEffect {
 public:
  engine::Color32 topColor{255, 255, 255, 255};
  engine::Color bottomColor = engine::Color::black();
  // Set and rebuild the graphic's mesh.
  void SetTopColor(engine::Color32 c);
  void SetBottomColor(engine::Color c);
  // Runs the graphic's mesh through its effects again.
  void ModifyMesh() { MarkGraphic(); }

  void Apply(engine::MeshBuilder& mb) override;
  // Colours [first, end) of `vertices` (clipped to it); the height range is searched there,
  // starting from vertex 0's height.
  void ApplyGradient(std::vector<engine::UiVertex>& vertices, int first, int end) const;

 private:
  std::vector<engine::UiVertex> stream_;
};

}  // namespace hostui
