#pragma once
// GraphicRaycaster: the raycaster of one canvas. It hits the drawn, active raycast-target
// graphics of its canvas (and of nested canvases without a raycaster of their own) whose rect
// holds the point, when every filter on the graphic's node and its ancestors passes, up to
// and including the node of an override-sorting canvas: enabled raycast filters
// (RaycastFilter::Accepts, a mask's rect among them) and canvas groups that do not block
// raycasts (one ignoring its parents ends the groups' say). Main thread only.

#include "engine/ui/Raycaster.h"

namespace engine {

class Canvas;
class Graphic;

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
};

}  // namespace engine
