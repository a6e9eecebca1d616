#pragma once
// GraphicRaycaster: the raycaster of one canvas. It hits the drawn, active raycast-target
// graphics of its canvas (and of nested canvases without a raycaster of their own) whose rect
// holds the point, when every filter on the graphic's node and its ancestors passes, up to
// and including the node of an override-sorting canvas: enabled raycast filters
// (RaycastFilter::Accepts, a mask's rect among them) and canvas groups that do not block
// raycasts (one ignoring its parents ends the groups' say). Main thread only.
//
// The graphics below the canvas are gathered once per change of the scene's structure, and
// their screen bounds once per pose or rect change; an overlay raycast tests those bounds
// before the exact test (see Raycast).

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/ui/Raycaster.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

class GraphicRaycaster : public Raycaster {
 public:
  // Skip graphics seen from behind through a camera.
  bool ignoreReversedGraphics = true;

  void Raycast(const PointerData& pointer, std::vector<RaycastResult>& out) override;
  Camera* eventCamera() const override;
  Canvas* canvas() const;

  // Whether the filters at and above the graphic's node let the point through.
  static bool FiltersAccept(const Graphic& g, Vector2 screenPoint, const Camera* camera);

 protected:
  void AddRequiredComponents(Node& node) override;

 private:
  struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  void Gather();
  static bool Bound(const RectTransform& rt, Bounds& b);
  // Indices of the graphics whose bounds hold the point, in order.
  void Candidates(Vector2 point);

  std::vector<Graphic*> graphics_;
  // Overlay screen bounds of graphics_, a column each, widened by a margin far above the exact
  // test's float error. A graphic that cannot be bounded (rotated, scaled to nothing,
  // non-finite) spans everything, so every point is tested exactly; the columns are padded to
  // whole vector widths with bounds that hold nothing.
  std::vector<float> x0_, y0_, x1_, y1_;
  std::vector<std::uint32_t> candidates_;
  std::uint64_t structureAt_ = ~std::uint64_t{0}, poseAt_ = 0, rectAt_ = 0;
  std::vector<std::pair<Canvas*, bool>> owners_;  // per raycast: whose graphics a canvas's are
};

}  // namespace engine
