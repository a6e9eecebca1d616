#pragma once
// A live engine with Main on its node and the real Lua state owner (state opened and bound by
// the registry), the start-up statics at their start values, a writable root of its own, and
// helpers that run Lua snippets against the bindings.

#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/BundleWriter.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "script_host/LuaManager.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/Stack.h"
#include "startup/AppConst.h"
#include "startup/AppInfo.h"
#include "startup/Main.h"
#include "startup/MainHooks.h"
#include "startup/ResourceManager.h"
#include "startup/SceneManager.h"
#include "startup/SoundManager.h"
#include "startup/Util.h"
#include "tests/support/Assets.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LuaEval.h"
#include "tests/support/TempDir.h"

class BindingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.emplace("bindings-");
    root_ = temp_->path();
    engine_ = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath((root_ / "data").string());
    hostcore::Util::InitFolders();
    hostcore::Util::hasLog = true;
    hostcore::MainHooks::Get() = {};
    hostcore::AppInfo::moduleName = "Hall";
    hostcore::AppConst::Reset();
    hostcore::SceneManager::_curSceneName.reset();
    log_.emplace();
    // Both survive scene changes, as the player's do.
    main_ = engine::Node::New("Main");
    main_->AddComponent<hostcore::Main>();
    engine::Object::DontDestroyOnLoad(main_);
    engine::Node* lua = engine::Node::New("LuaManager");
    lua->AddComponent<hostcore::LuaManager>();
    engine::Object::DontDestroyOnLoad(lua);
  }

  void TearDown() override {
    if (hostcore::LuaManager* m = hostcore::LuaManager::inst()) m->Close();
    hostcore::ResourceManager::UnloadHallAssetBundles();
    hostcore::ResourceManager::UnloadGameAssetBundles();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::SceneLoader::ClearRegistered();
    log_.reset();
    engine_.reset();
    temp_.reset();
  }

  script::LuaState& Lua() { return *hostcore::LuaManager::inst()->lua(); }
  void Run(const std::string& code) { Lua().DoString(code, "test"); }
  // Hands a host object to scripts as the global `name`.
  template <class T>
  void Global(const char* name, T* object) {
    script::Stack<T*>::Push(Lua().L(), object);
    lua_setglobal(Lua().L(), name);
  }

  template <class T>
  T Eval(const std::string& expr) { return halltest::Eval<T>(Lua(), expr); }
  std::string ErrorOf(const std::string& code) { return halltest::ErrorOf(Lua(), code); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(0.02f);
  }
  // Counts captured lines holding `part`, of any level.
  int Logged(const std::string& part) const { return log_->Count(part); }

  // A bundle of `files` (paths below "assets/<name>/") opened from memory.
  static engine::AssetBundle* Bundle(const std::string& name,
                                     const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<engine::BundleWriter::Entry> entries;
    for (const auto& [path, text] : files)
      entries.emplace_back("assets/" + name + "/" + path, std::vector<uint8_t>(text.begin(), text.end()));
    return halltest::MemoryBundle(entries);
  }

  std::optional<halltest::TempDir> temp_;
  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Node* main_ = nullptr;
  std::optional<halltest::LogCapture> log_;
};
