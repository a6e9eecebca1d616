#include "engine/SceneLoader.h"

#include <map>

#include "engine/AssetBundle.h"
#include "engine/FrameTasks.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneAsset.h"

namespace engine {
namespace {

std::map<std::string, SceneLoader::Builder>& Registered() {
  static std::map<std::string, SceneLoader::Builder> scenes;
  return scenes;
}

SceneAsset* FindInBundles(const std::string& name) {
  for (AssetBundle* b : AssetBundle::GetAllLoadedAssetBundles())
    if (auto* s = b->LoadAsset<SceneAsset>(name)) return s;
  return nullptr;
}

void LogUnknown(const std::string& name) {
  Log::Error("Scene '" + name +
             "' couldn't be loaded because it is neither in the build's scene list nor in an open bundle");
}

}  // namespace

void SceneLoader::Register(std::string name, Builder build) {
  FrameTasks::Install();
  Registered()[std::move(name)] = std::move(build);
}

void SceneLoader::ClearRegistered() { Registered().clear(); }

bool SceneLoader::Exists(const std::string& name) {
  return Registered().count(name) || FindInBundles(name) != nullptr;
}

void SceneLoader::Replace(const std::string& name) {
  Scene& scene = Scene::Active();
  // Looked up again now: the bundle may have closed since the request.
  auto it = Registered().find(name);
  // Held for the whole change: callbacks of the old scene's destruction or the new one's
  // Awake may unload the bundle the scene came from.
  std::shared_ptr<SceneAsset> asset = it == Registered().end() ? Asset::SharedFrom(FindInBundles(name)) : nullptr;
  if (it == Registered().end() && !asset) {
    LogUnknown(name);
    return;
  }
  scene.DestroyNonSurvivors();
  scene.SetName(name);
  if (asset) asset->BuildRoots();
  else if (it->second) it->second();
}

bool SceneLoader::LoadScene(const std::string& name) {
  if (!Exists(name)) {
    LogUnknown(name);
    return false;
  }
  FrameTasks::PostBeforeNextFrame([name] { Replace(name); });
  return true;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& name) {
  if (!Exists(name)) {
    LogUnknown(name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->SetProgress(0.5f);
  FrameTasks::PostLater([name, op] {
    // Done even when building the scene throws, so no routine waits on it for ever.
    try {
      Replace(name);
    } catch (...) {
      op->Complete();
      throw;
    }
    op->Complete();
  });
  return op;
}

std::string SceneLoader::ActiveSceneName() { return Scene::Active().name(); }

}  // namespace engine
