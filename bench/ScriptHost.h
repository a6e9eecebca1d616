#pragma once
// The player's pieces a script needs for a network benchmark: engine, Main, the Lua state owner
// and a UiLoop drained every frame. Frames are stepped by hand, back to back.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "net/UiLoop.h"
#include "script_host/LuaManager.h"
#include "script_host/LuaWrapCompatible.h"
#include "script_runtime/LuaApi.h"
#include "script_runtime/LuaFunction.h"
#include "script_runtime/LuaState.h"
#include "startup/Main.h"
#include "startup/Util.h"

namespace hallbench {

struct ScriptHost {
  explicit ScriptHost(const std::string& name) {
    root = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    engine = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath(root.string());
    hostcore::Util::InitFolders();
    hostcore::Util::hasLog = false;
    engine::Node::New("Main")->AddComponent<hostcore::Main>();
    engine::Node::New("LuaManager")->AddComponent<hostcore::LuaManager>();
    hostcore::LuaWrapCompatible::Run(Lua());
    engine::Node* node = engine::Node::New("UiLoop");
    engine::Object::DontDestroyOnLoad(node);  // the start-up's scene change must not stop it
    node->AddComponent<io::UiLoop>()->DispatchInterval = 0;
  }
  script::LuaState& Lua() { return *hostcore::LuaManager::inst()->lua(); }
  int Global(const char* name) {
    lua_getglobal(Lua().L(), name);
    const int v = static_cast<int>(lua_tointeger(Lua().L(), -1));
    lua_pop(Lua().L(), 1);
    return v;
  }
  script::LuaFunction Function(const char* name) {
    lua_getglobal(Lua().L(), name);
    script::LuaFunction fn(Lua().L(), -1);
    lua_pop(Lua().L(), 1);
    return fn;
  }
  void Step() { engine->Step(1.0f / 60); }

  std::filesystem::path root;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace hallbench
