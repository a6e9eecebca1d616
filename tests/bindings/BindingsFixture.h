#pragma once
// A live engine with Main on its node and the real Lua state owner (state opened and bound by
// the registry), the start-up statics at their start values, a writable root of its own, and
// helpers that run Lua snippets against the bindings.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LuaEval.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/BundleWriter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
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

class BindingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("bindings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine_ = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath((root_ / "data").string());
    hostcore::Util::InitFolders();
    hostcore::Util::hasLog = true;
    hostcore::MainHooks::Get() = {};
    hostcore::AppInfo::moduleName = "Hall";
    hostcore::AppConst::Reset();
    hostcore::SceneManager::_curSceneName.reset();
    token_ = engine::Log::Subscribe([this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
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
    engine::Log::Unsubscribe(token_);
    engine_.reset();
    std::filesystem::remove_all(root_);
  }

  script::LuaState& Lua() { return *hostcore::LuaManager::inst()->lua(); }
  void Run(const std::string& code) { Lua().DoString(code, "test"); }

  template <class T>
  T Eval(const std::string& expr) { return halltest::Eval<T>(Lua(), expr); }
  std::string ErrorOf(const std::string& code) { return halltest::ErrorOf(Lua(), code); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(0.02f);
  }
  int Logged(const std::string& part) const {
    int n = 0;
    for (const std::string& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }

  // A bundle of `files` (paths below "assets/<name>/") opened from memory.
  static engine::AssetBundle* Bundle(const std::string& name,
                                     const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<engine::BundleWriter::Entry> entries;
    for (const auto& [path, text] : files)
      entries.emplace_back("assets/" + name + "/" + path, std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<uint8_t> zip;
    std::string error;
    EXPECT_TRUE(engine::BundleWriter::Build(entries, zip, error)) << error;
    engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(zip, error);
    EXPECT_NE(b, nullptr) << error;
    return b;
  }

  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Node* main_ = nullptr;
  engine::Log::Token token_ = 0;
  std::vector<std::string> lines_;
};
