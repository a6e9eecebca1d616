#pragma once
// MeshEffect: a component that rewrites the mesh of the graphic on its node after the graphic
// filled it; the enabled effects of a node apply in component order, each to what the one
// before left. Shadow puts a copy of the triangle stream it receives, offset by its distance
// and in its colour, under it; Outline puts four such copies, at (x, y), (x, -y), (-x, y) and
// (-x, -y). Main thread only.

#include "engine/Math.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class Graphic;

class MeshEffect : public UiComponent {
 public:
  virtual void Apply(MeshBuilder& mb) = 0;
  // The graphic on the same node (null when none).
  Graphic* graphic() const;

 protected:
  void OnEnable() override { MarkGraphic(); }
  void OnDisable() override { MarkGraphic(); }
  // Marks the graphic's vertices dirty (setters of effects call it).
  void MarkGraphic();
};

class Shadow : public MeshEffect {
 public:
  Color effectColor() const { return color_; }
  void SetEffectColor(Color c);
  Vector2 effectDistance() const { return distance_; }
  // Each component clamped to +-600.
  void SetEffectDistance(Vector2 d);
  // The copies' alpha times each vertex's own alpha.
  bool useGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool on);

  void Apply(MeshBuilder& mb) override;

 protected:
  // Appends a copy of stream[start, end) moved by (x, y) in the effect colour.
  void AppendShadow(std::vector<UiVertex>& stream, std::size_t start, std::size_t end, float x, float y) const;

 private:
  Color color_{0, 0, 0, 0.5f};
  Vector2 distance_{1, -1};
  bool useGraphicAlpha_ = true;
};

class Outline : public Shadow {
 public:
  void Apply(MeshBuilder& mb) override;
};

}  // namespace engine
