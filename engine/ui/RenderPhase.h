#pragma once
// The render phase of a frame, after the rebuild hooks and before the end-of-frame routines:
//   for each enabled camera on an active node, by depth: draw the camera's image (the camera
//   draw installed by the software renderer, if any), then run the camera's post-effects on it
//   (PostEffect, engine/ui/PostEffect.h) and write the result back to the camera's target
//   texture, else to its pixel rect of the screen's frame buffer;
//   then the screen draw (screen-space canvases), if installed;
//   then released temporary render textures left unused long enough are freed.
// A camera without post-effects costs no copy. Main thread only.

#include <functional>

namespace engine {

class Camera;

class RenderPhase {
 public:
  RenderPhase() = delete;

  // Draws what `camera` sees into its target texture, else into its pixel rect of the screen.
  using CameraDraw = std::function<void(Camera& camera)>;
  // Draws what lies over every camera's image (screen-space canvases) into the screen.
  using ScreenDraw = std::function<void()>;
  // Installed once per process by the renderer; they outlive engines. Null: nothing drawn.
  static void SetCameraDraw(CameraDraw draw);
  static void SetScreenDraw(ScreenDraw draw);

  // One camera's post-effect chain, written back (what the phase runs after its draw).
  static void RunPostEffects(Camera& camera);

  // ---- driven by Engine ----
  static void Run();
};

}  // namespace engine
