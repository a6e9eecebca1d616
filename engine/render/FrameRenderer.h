#pragma once
// FrameRenderer: draws the frame into the screen's frame buffer.
//   1. the screen is cleared to the main camera's background colour (black without one);
//   2. cameras in depth order, each into its viewport: cleared by its clear flags, then its
//      canvases (screen-space camera canvases of this camera, world-space canvases it sees) in
//      sorting layer, sorting order, then distance (far first);
//   3. the screen-space overlay canvases (and camera canvases without a camera) on top, in
//      the raycast's order (CanvasDraws).
// The screen is opaque: its pixels keep alpha 255. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace engine {
class Camera;
class Graphic;
class Texture;
}  // namespace engine

namespace engine::render {

struct CanvasDraw;

class FrameRenderer {
 public:
  // Makes the render phase draw through this renderer, with a fresh frame state (each
  // engine does it when made).
  static void Install();
  // What the render phase calls: each camera's image, then what lies over them. The first
  // of these in a frame clears the screen.
  static void DrawCamera(Camera& camera);
  static void DrawScreen();
  // Every camera, then the screen, without post-effects (benchmarks).
  static void DrawFrame();
  // Rows per band and the band count used; for tests and benchmarks (0: the default).
  static void SetBands(int bands);

  // The texture as the rasterizer reads it; null data for the white texture. A texture of
  // zero size answers false (with one warning per texture).
  static bool View(Texture* texture, TextureView& out);

  // Appends the draws of overlay canvases for a surface of `screen` pixels (world = pixels).
  static void RecordOverlay(DrawList& list, PixelRect screen, const std::vector<CanvasDraw>& draws);
};

}  // namespace engine::render
