#pragma once
// LineRenderer: a line through a list of points, in world space or in its node's space, with
// a width running from start to end and a colour gradient along it, optionally closed back to
// its first point. What the renderer draws is this data. Main thread only.

#include <vector>

#include "engine/ColorGradient.h"
#include "engine/Math.h"
#include "engine/ui/Renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
 public:
  bool useWorldSpace() const { return worldSpace_; }
  void SetUseWorldSpace(bool on) { worldSpace_ = on; }
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points are at the origin; below 0 is taken as 0.
  void SetPositionCount(int n);
  // Out of range: the origin, and writes are ignored.
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 p);
  const std::vector<Vector3>& positions() const { return positions_; }
  void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  // A point in world space, whichever space the line is kept in.
  Vector3 WorldPosition(int index) const;

  float startWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  // Width at `t` (0 start, 1 end) along the line.
  float WidthAt(float t) const;

  const ColorGradient& colorGradient() const { return gradient_; }
  void SetColorGradient(ColorGradient g) { gradient_ = std::move(g); }
  // The gradient's ends: setting one keeps the other end's key.
  Color startColor() const { return gradient_.Evaluate(0); }
  Color endColor() const { return gradient_.Evaluate(1); }
  void SetStartColor(Color c) { SetEnds(c, endColor()); }
  void SetEndColor(Color c) { SetEnds(startColor(), c); }

  // The world-space box of the points (a point at the node without any).
  Bounds bounds() const override;

 private:
  void SetEnds(Color start, Color end);

  bool worldSpace_ = true;
  bool loop_ = false;
  std::vector<Vector3> positions_{{0, 0, 0}, {0, 0, 1}};
  float startWidth_ = 1;
  float endWidth_ = 1;
  ColorGradient gradient_;
};

}  // namespace engine
