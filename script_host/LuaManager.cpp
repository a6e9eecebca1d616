/*
 * Owns the Lua state from creation to close and connects it to the host. Awake creates the state,
 * gives it the loader and bindings, and installs the hooks; InitStart needs that state and then
 * adds search paths, runs the entry chunk and starts the frame driver. The static lookups go
 * through inst_ and answer empty when there is no manager or state. OnDestroy and the destructor
 * both end in Close, which does nothing once the state is gone.
 */
#include "script_host/LuaManager.h"

#include <filesystem>
#include <stdexcept>

#include "script_delegates/DelegateFactory.h"
#include "script_host/AnyValue.h"
#include "script_host/LuaBinder.h"
#include "script_host/LuaLoader.h"
#include "script_host/LuaWrapCompatible.h"
#include "script_host/ManualWrap.h"
#include "script_host/MessageCenter.h"
#include "script_host/NotificationToLua.h"
#include "script_runtime/FrameDriver.h"
#include "script_runtime/LuaCall.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/ScriptRoutines.h"
#include "startup/AppConst.h"
#include "startup/Main.h"
#include "startup/MainHooks.h"
#include "startup/ResourceManager.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

// Main raises these inside its frame: a failing script handler is logged so that the rest of
// the frame (the action drain) still runs.
template <class D>
void RaiseLogged(const D& slot) {
  try {
    NotificationToLua::Raise(slot);
  } catch (...) {
    Util::LogException(std::current_exception());
  }
}

}  // namespace

LuaManager::~LuaManager() { Close(); }

void LuaManager::Awake() {
  inst_ = this;
  lua_ = std::make_unique<script::LuaState>(script::LuaStateOptions{allowBytecode});
  LuaLoader& loader = LuaLoader::inst();
  lua_->SetSource(&loader);
  lua_->SetSearcher(&LuaLoader::Searcher);
  LuaBinder::Bind(*lua_);
  script::DelegateFactory::Init(*lua_);
  ManualWrap::Register(*lua_);
  ScriptStateOwner::Install(this);
  InstallHostHooks();
}

void LuaManager::OnDestroy() { Close(); }

void LuaManager::InstallHostHooks() {
  // None of the handlers installed here captures this manager; they reach the loader and the start
  // flag through statics, and Close leaves them in place.
  ResourceManager::ScriptBundleHandler() = [](const std::string& name, engine::AssetBundle* bundle, bool isGameModule) {
    LuaLoader::inst().AddSearchBundle(name, bundle, isGameModule);
  };
  MainHooks& hooks = MainHooks::Get();
  hooks.dealMessage = &MessageCenter::DealMessage;
  hooks.scriptsStarted = [] { return isStartOk; };
  hooks.onMenuBack = [] { RaiseLogged(NotificationToLua::OnMenuBack); };
  hooks.onPause = [] { RaiseLogged(NotificationToLua::OnPause); };
  hooks.onResume = [] { RaiseLogged(NotificationToLua::OnResume); };
}

void LuaManager::InitStart() {
  if (!lua_) throw std::logic_error("LuaManager.InitStart: the Lua state is closed");
  // Without Main (tools, tests) this component hosts the waits and the driver.
  engine::Behaviour* host = Main::Inst() ? static_cast<engine::Behaviour*>(Main::Inst()) : this;
  lua_->routines().SetHost(host);
  if (!AppConst::LuaBundleMode) {
    LuaLoader::inst().AddSearchPath(AppConst::ClientLuaRoot(), false);
    LuaLoader::inst().AddSearchPath(AppConst::FrameworkRoot() + "/Lua", false);
  }
  LuaWrapCompatible::Run(*lua_);
  lua_->DoString(kEntryChunk, "=LuaManager");
  script::FrameDriver* driver = host->node()->AddComponent<script::FrameDriver>();
  driver->Bind(lua_.get());
  loop_ = driver;
  // Set last, so an exception in an earlier step keeps this start from being reported through
  // scriptsStarted.
  isStartOk = true;
}

void LuaManager::InitGameLuaPath() {
  if (AppConst::LuaBundleMode) return;
  LuaLoader& loader = LuaLoader::inst();
  // The previous module's folder has to go first: new folders are appended, so a leftover one
  // would be searched earlier and win for scripts of the same name.
  if (lastGameLuaPath_) loader.RemoveSearchPath(*lastGameLuaPath_);
  lastGameLuaPath_.reset();
  std::error_code ec;
  // With the error_code overload a missing folder or a file system error gives false instead of
  // throwing, and the loader is left without a module folder.
  if (!std::filesystem::is_directory(AppConst::GamePath(), ec)) return;
  lastGameLuaPath_ = AppConst::GamePath() + "/Script";
  loader.AddSearchPath(*lastGameLuaPath_, false);
}

void LuaManager::DoFile(const std::string& fileName) {
  if (!lua_) throw std::logic_error("LuaManager.DoFile: the Lua state is closed");
  lua_->DoFile(fileName);
}

script::LuaFunction LuaManager::GetFunction(const std::string& path) {
  if (!inst_ || !inst_->lua_) return {};
  return inst_->lua_->GetFunction(path);
}

script::LuaTable LuaManager::GetTable(const std::string& path) {
  if (!inst_ || !inst_->lua_) return {};
  script::LuaTable table = inst_->lua_->GetTable(path);
  if (table.IsNone()) Util::LogWarning("LuaManager.GetTable: no table at " + path);
  return table;
}

std::optional<std::vector<std::any>> LuaManager::CallFunction(const std::string& path, std::vector<std::any> args) {
  // No state or no function at `path` gives nullopt, whereas a function that returns no values
  // gives an empty vector; callers can tell the two apart.
  script::LuaFunction fn = GetFunction(path);
  if (fn.IsNone()) return std::nullopt;
  script::LuaCall call(fn);
  for (const std::any& a : args) call.Push(a);
  call.Run();
  std::vector<std::any> results;
  for (int i = 0; i < call.ResultCount(); ++i) results.push_back(call.Result<std::any>(i));
  return results;
}

void LuaManager::LuaGC() {
  if (lua_) lua_->FullGC();
}

void LuaManager::Close() {
  if (!lua_) return;
  // The driver may sit on Main's node, so it does not disappear with this component and is
  // destroyed here. It is unbound first so that it holds no pointer to the state freed below.
  if (script::FrameDriver* driver = loop_.get()) {
    driver->Bind(nullptr);
    engine::Object::Destroy(driver);
  }
  loop_ = nullptr;
  // Statics holding script references go before the state they point into.
  NotificationToLua::Clear();
  MessageCenter::Reset();
  LuaLoader::inst().Dispose();
  lua_->Close();
  lua_.reset();
  isStartOk = false;
  // Another manager may have taken over either slot by now, so each is cleared only while it still
  // names this one.
  if (inst_ == this) inst_ = nullptr;
  if (ScriptStateOwner::Current() == this) ScriptStateOwner::Install(nullptr);
}

}  // namespace hostcore
