#pragma once
// TextGradient: colours every glyph along an engine colour gradient, top to bottom or left to
// right, cutting it into one strip per pair of neighbouring colour keys. Each cut lies its key's
// time of the way from the previous cut to the end edge (templates are tuned to that), and its
// colour is the gradient at the key's time. One key fills the glyph with that key's colour;
// no key leaves it as it was. Main thread only.

#include <vector>

#include "engine/ColorGradient.h"
#include "engine/ui/MeshEffect.h"

namespace hostui {

class TextGradient : public engine::MeshEffect {
 public:
  engine::ColorGradient gradientColor;
  bool isVertical = true;
  bool isMultiplyTextColor = false;

  void Apply(engine::MeshBuilder& mb) override { ModifyVertices(mb); }
  void ModifyVertices(engine::MeshBuilder& mb);

  // (a × b) div 256 per channel.
  static engine::Color32 Multiply(engine::Color32 a, engine::Color32 b);
  engine::UiVertex CreateVertexByTime(const engine::UiVertex& start, const engine::UiVertex& end, float time) const;
  engine::UiVertex multiplyColor(engine::UiVertex v, engine::Color32 c) const;

 private:
  void Glyph(const engine::UiVertex* six);
  engine::Color32 KeyColor(const engine::GradientColorKey& key) const;

  std::vector<engine::UiVertex> stream_;
  std::vector<engine::UiVertex> out_;
};

}  // namespace hostui
