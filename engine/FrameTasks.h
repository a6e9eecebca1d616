#pragma once
// Deferred work of the asset and scene loaders, run at the rebuild phase of the live engine's
// frames (the loaders install the hook themselves; a new or reset engine gets it again, and
// tasks posted to an engine that is gone never run). Posting needs a live engine
// (std::logic_error otherwise). Main thread only.

#include <functional>

namespace engine {

class FrameTasks {
 public:
  FrameTasks() = delete;

  // Runs `fn` in a later frame than the current one: at the rebuild phase of the first
  // frame whose count is above today's. Asynchronous loads complete this way.
  static void PostLater(std::function<void()> fn);

  // Runs `fn` before the next frame's Update: at once when the current frame's rebuild
  // phase is over (between frames), else at this frame's rebuild phase. Synchronous scene
  // loads complete this way, so the new scene is in place when the next frame begins.
  static void PostBeforeNextFrame(std::function<void()> fn);

  // Installs the hook on the live engine now, so that it knows from then on when a frame's
  // rebuild phase is over. The loaders call it when bundles open and scenes are registered.
  static void Install();

};

}  // namespace engine
