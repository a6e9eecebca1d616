/*
 * Gives each test a fresh engine, temporary folder, log capture and Main node, and unloads bundles
 * and scenes afterwards. SetUp puts process-wide hostcore settings back to fixed values before
 * Main is added, because they outlive a test. Tests then build bundles from memory, advance the
 * engine with Step and count log lines with Logged.
 */
#pragma once
// A live engine with Main on its node, the host's static state at its start values, bundles
// built in memory, and the engine log captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/BundleWriter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "startup/AppConst.h"
#include "startup/AppInfo.h"
#include "startup/Main.h"
#include "startup/MainHooks.h"
#include "startup/ResourceManager.h"
#include "startup/SceneManager.h"
#include "startup/Util.h"
#include "tests/support/Assets.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

class ResourceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the persistent data path set below lies inside this folder.
    temp_.emplace("resources-");
    root_ = temp_->path();
    engine_ = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath((root_ / "data").string());
    hostcore::Util::InitFolders();
    hostcore::Util::hasLog = true;
    hostcore::MainHooks::Get() = {};
    hostcore::AppConst::UseResourcesLoad = false;
    hostcore::AppInfo::moduleName = "Hall";
    hostcore::SceneManager::_curSceneName.reset();
    hostcore::ResourceManager::ScriptBundleHandler() = nullptr;
    // Captures before Main is added, so lines logged while it is added count in Logged.
    log_.emplace();
    main_ = engine::Node::New("Main");
    main_->AddComponent<hostcore::Main>();
  }

  void TearDown() override {
    // Replaces any handler a test left behind before the unload calls below run.
    hostcore::ResourceManager::CloseBundle() = [](engine::AssetBundle& b) { b.Unload(true); };
    hostcore::ResourceManager::UnloadHallAssetBundles();
    hostcore::ResourceManager::UnloadGameAssetBundles();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::SceneLoader::ClearRegistered();
    // The folder goes last, so its files still exist while the engine is destroyed. Lines logged
    // during that destruction are no longer captured.
    log_.reset();
    engine_.reset();
    temp_.reset();
  }

  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
  static std::vector<uint8_t> Wav(int frames) { return halltest::Wav(1, 100, 8, frames, 0x80); }
  // A bundle of `files` (paths below "assets/<name>/") opened from memory.
  static engine::AssetBundle* Bundle(const std::string& name,
                                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    std::vector<engine::BundleWriter::Entry> entries;
    // Name "ui" with path "a.txt" becomes "assets/ui/a.txt", the same layout the pack command
    // writes.
    for (const auto& [path, bytes] : files) entries.emplace_back("assets/" + name + "/" + path, bytes);
    return halltest::MemoryBundle(entries);
  }
  void Step(int frames = 1) {
    // Each frame advances by the same 0.02, so runs are repeatable; a count of zero or less does
    // nothing.
    for (int i = 0; i < frames; ++i) engine_->Step(0.02f);
  }
  // Counts captured lines holding `part`, of any level.
  int Logged(const std::string& part) const { return log_->Count(part); }

  // Optional, so that SetUp and TearDown choose when the folder is made and removed.
  std::optional<halltest::TempDir> temp_;
  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
  // A plain pointer that the fixture neither deletes nor clears, so it must not be used once
  // TearDown has run.
  engine::Node* main_ = nullptr;
  std::optional<halltest::LogCapture> log_;
};
