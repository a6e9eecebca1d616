// Tebrix_GameManager: Start, the lobby bundle calls, the module load and the variable Inst.
// Script callbacks become host callbacks that call the function on the main thread.

#include <optional>

#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/GameManager.h"

namespace hostcore {
namespace {

using script::LuaFunction;

GameManager::Done DoneOf(const std::optional<LuaFunction>& fn) {
  if (!fn || fn->IsNone()) return nullptr;
  return [fn = *fn] { fn.Call(); };
}

void LoadHallAssetBundle(std::vector<std::string> names, std::optional<LuaFunction> callback) {
  GameManager::LoadHallAssetBundle(std::move(names), DoneOf(callback));
}

void UnloadHallAssetBundle(std::vector<std::string> names) { GameManager::UnloadHallAssetBundle(names); }

void ReloadHallAssetBundles(GameManager* self, std::optional<LuaFunction> callback) {
  self->ReloadHallAssetBundles(DoneOf(callback));
}

void LoadGameModule(std::string moduleName, std::string folderName, std::optional<LuaFunction> callback) {
  GameManager::Answer answer;
  if (callback && !callback->IsNone()) answer = [fn = *callback](const std::string& result) { fn.Call(result); };
  GameManager::LoadGameModule(moduleName, folderName, std::move(answer));
}

}  // namespace

void Tebrix_HostCore_Tebrix_GameManagerWrap::Register(script::Binder& b) {
  b.BeginClass<GameManager>("Tebrix_GameManager")
      .Static("Start", &GameManager::Start)
      .Static("LoadHallAssetBundle", &LoadHallAssetBundle)
      .Static("UnloadHallAssetBundle", &UnloadHallAssetBundle)
      .Method("ReloadHallAssetBundles", &ReloadHallAssetBundles)
      .Static("UnloadGameAssetBundles", &GameManager::UnloadGameAssetBundles)
      .Static("LoadGameModule", &LoadGameModule)
      .StaticProperty("Inst", &GameManager::InstPtr, &GameManager::SetInst);
}

}  // namespace hostcore
