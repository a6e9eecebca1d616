#pragma once
// SceneLoader: loads scenes by name, replacing the loaded one: every root not marked to
// survive scene changes is destroyed, the scene takes the new name and its roots are built.
// A scene is one the build registered (a function building its roots) or a ".scene.json"
// asset of an open bundle. The synchronous load is in place before the next frame begins;
// the asynchronous one completes in a later frame. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"

namespace engine {

class SceneLoader {
 public:
  SceneLoader() = delete;
  using Builder = std::function<void()>;

  // The build's scene list; a registered name wins over a bundle's scene of the same name.
  static void Register(std::string name, Builder build);
  static void ClearRegistered();
  static bool Exists(const std::string& name);

  // False, with an error logged, when no scene has the name.
  static bool LoadScene(const std::string& name);
  // Null, with an error logged, when no scene has the name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  static std::string ActiveSceneName();

 private:
  static void Replace(const std::string& name);
};

}  // namespace engine
