// HostCore.Tebrix_SceneManager: ChangeScene with a script callback, GetCurSceneName and New.

#include "script_host/WrapRegistry.h"
#include "startup/BindingHelpers.h"
#include "startup/SceneManager.h"

namespace hostcore {
namespace {

void ChangeScene(const std::string& sceneName, bool isAsync, script::LuaFunction fn) {
  SceneManager::Callback callback;
  if (fn) callback = [fn] { fn.Call(); };
  SceneManager::ChangeScene(sceneName, isAsync, std::move(callback));
}

}  // namespace

void Tebrix_HostCore_Tebrix_SceneManagerWrap::Register(script::Binder& b) {
  b.BeginClass<SceneManager>("Tebrix_SceneManager")
      .RawStatic("New", &NewInstance<SceneManager>)
      .Static("ChangeScene", &ChangeScene)
      .Static("GetCurSceneName", &SceneManager::GetCurSceneName);
}

}  // namespace hostcore
