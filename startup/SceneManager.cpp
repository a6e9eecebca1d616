#include "startup/SceneManager.h"

#include "engine/SceneLoader.h"
#include "startup/Main.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

void StartOnMain(engine::Routine routine) {
  if (Main* main = Main::Inst()) main->StartRoutine(std::move(routine));
  else Util::LogError("SceneManager: no Main to run on");
}

}  // namespace

void SceneManager::ChangeScene(const std::string& sceneName, bool isAsync, Callback callback) {
  _curSceneName = sceneName;
  if (isAsync) {
    StartOnMain(ChangeSceneAsync(sceneName, std::move(callback)));
    return;
  }
  // An unknown name is logged by the engine; the callback still follows a frame later.
  engine::SceneLoader::LoadScene(sceneName);
  StartOnMain(OnChangeScene(std::move(callback)));
}

engine::Routine SceneManager::ChangeSceneAsync(std::string sceneName, Callback callback) {
  auto op = engine::SceneLoader::LoadSceneAsync(sceneName);
  if (!op) {
    co_await engine::NextFrame{};  // the engine refused the name; one frame passes as for a load
  } else {
    // Polled at the end of each frame, so the frame that finishes the load also ends the wait.
    while (!op->isDone()) co_await engine::EndOfFrame{};
  }
  co_await OnChangeScene(std::move(callback));
}

engine::Routine SceneManager::OnChangeScene(Callback callback) {
  co_await engine::NextFrame{};
  if (callback) callback();
}

std::string SceneManager::GetCurSceneName() {
  if (_curSceneName && !_curSceneName->empty()) return *_curSceneName;
  return engine::SceneLoader::ActiveSceneName();
}

}  // namespace hostcore
