#pragma once
// HostCore.SceneManager (build name Tebrix_SceneManager): changes the engine scene by name,
// synchronously or asynchronously, and calls a callback one frame after the new scene is in
// place; answers the current scene's name. All state is static. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "engine/Routine.h"

namespace hostcore {

class SceneManager {
 public:
  using Callback = std::function<void()>;

  // The name given to the last scene change; unset at start.
  static inline std::optional<std::string> _curSceneName;

  static void ChangeScene(const std::string& sceneName, bool isAsync, Callback callback);
  // Loads asynchronously, waits until the load has finished, then runs OnChangeScene.
  static engine::Routine ChangeSceneAsync(std::string sceneName, Callback callback);
  // Waits one frame, then calls the callback when it is set.
  static engine::Routine OnChangeScene(Callback callback);
  // The last changed-to name when set and not empty, else the active scene's name.
  static std::string GetCurSceneName();
};

}  // namespace hostcore
