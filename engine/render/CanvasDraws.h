#pragma once
// CanvasDraws: the graphics of root canvases as the event system's raycast orders them, so
// what is drawn last is what a tap hits first: sorting canvases by sorting layer value,
// sorting order and draw-order place; within one, graphics by depth (hierarchy order).
// Masks become stencil levels within their sorting canvas: the mask's own graphic writes its
// level where it draws alpha above 0 (and shows only with showMaskGraphic), the maskable
// graphics below it draw only there and within the mask's clip rect, and the level is
// lowered again after the mask's last graphic. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Canvas;
class Graphic;
}  // namespace engine

namespace engine::render {

struct CanvasDraw {
  enum class Kind : std::uint8_t { kGraphic, kPopStencil };
  Kind kind = Kind::kGraphic;
  Graphic* graphic = nullptr;
  std::uint8_t stencilRef = 0;   // 0: no stencil test
  int stencilWrite = -1;         // a mask's graphic: its level
  bool colorWrite = true;
  std::size_t writer = 0;        // a pop: the index of the mask's draw
};

// Every draw of the given root canvases in drawing order.
std::vector<CanvasDraw> CollectCanvasDraws(const std::vector<Canvas*>& roots);

}  // namespace engine::render
