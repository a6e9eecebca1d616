#pragma once
// A live engine with the data and package folders in a fresh temporary folder, the Main and
// LuaManager nodes of the client, a fresh GameManager, and every log line captured with the
// frame it was logged in. Helpers write bundles, lists and script bundles.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/BundleWriter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "script_host/LuaLoader.h"
#include "script_host/LuaManager.h"
#include "script_runtime/LuaState.h"
#include "startup/AppConst.h"
#include "startup/AppInfo.h"
#include "startup/GameManager.h"
#include "startup/Main.h"
#include "startup/MainHooks.h"
#include "startup/ResourceManager.h"
#include "startup/TickCounter.h"
#include "startup/Util.h"
#include "tests/support/Assets.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

class GameManagerFixture : public ::testing::Test {
 protected:
  struct Line {
    std::int64_t frame;
    std::string text;  // without the log number and tab
  };
  using Files = std::vector<std::pair<std::string, std::string>>;  // path below the bundle, text

  // The lobby's script entry: logs its two calls.
  static constexpr const char* kMainLua =
      "local M = {}\n"
      "function M.Init() HostCore.Util.Log('script Main.Init') end\n"
      "function M.Start() HostCore.Util.Log('script Main.Start') end\n"
      "return M\n";

  void SetUp() override {
    std::filesystem::create_directories(pkg());
    engine_ = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath((root() / "data").string());
    engine::Application::SetStreamingAssetsPath(pkg().string());
    hostcore::Util::InitFolders();
    hostcore::Util::hasLog = true;
    hostcore::TickCounter::UseSystemClock();
    hostcore::AppConst::DebugMode = false;
    hostcore::AppConst::UseResourcesLoad = false;
    hostcore::AppConst::LuaBundleMode = true;
    hostcore::AppInfo::moduleName = "Hall";
    hostcore::MainHooks::Get() = {};
    hostcore::LuaLoader::inst().beZip = true;
    hostcore::LuaLoader::inst().Dispose();
    hostcore::GameManager::SetInst(nullptr);
    token_ = engine::Log::Subscribe([this](engine::LogLevel, std::string_view line) {
      const std::size_t tab = line.find('\t');
      std::lock_guard lock(mutex_);
      lines_.push_back({engine::Time::frameCount(), std::string(tab == line.npos ? line : line.substr(tab + 1))});
    });
  }

  void TearDown() override {
    if (hostcore::LuaManager* m = hostcore::LuaManager::inst()) m->Close();
    hostcore::ResourceManager::UnloadGameAssetBundles();
    hostcore::ResourceManager::UnloadHallAssetBundles();
    hostcore::GameManager::SetInst(nullptr);
    hostcore::MainHooks::Get() = {};
    engine_.reset();
    engine::Log::Unsubscribe(token_);
  }

  // The client's persistent nodes: Main (whose first frame starts the game manager) and the
  // Lua state owner. Nothing runs until Step.
  void CreateClient() {
    hostcore::MainHooks::Get().gameManagerStart = &hostcore::GameManager::Start;
    engine::Node::New("Main")->AddComponent<hostcore::Main>();
    engine::Node::New("GameManager")->AddComponent<hostcore::LuaManager>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(1.0f / 30);
  }
  // Steps until `done` holds, at most `limit` frames; answers the frames stepped.
  template <class Pred>
  int StepUntil(Pred done, int limit = 200) {
    int n = 0;
    while (!done() && n < limit) {
      Step();
      ++n;
    }
    return n;
  }

  std::filesystem::path pkg() const { return root() / "pkg"; }
  std::filesystem::path data() const { return root() / "data" / "Data"; }
  const std::filesystem::path& root() const { return root_.path(); }

  static void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadText(const std::filesystem::path& path) { return halltest::ReadWholeFile(path); }
  static bool Exists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

  // Writes a bundle named after `path` holding `files`, behind `prefix`.
  static void WriteBundle(const std::filesystem::path& path, const Files& files, const std::string& prefix = "") {
    const std::string name = engine::BundleWriter::BundleNameOf(path);
    std::vector<engine::BundleWriter::Entry> entries;
    for (const auto& [file, text] : files)
      entries.emplace_back("assets/" + name + "/" + file, std::vector<std::uint8_t>(text.begin(), text.end()));
    const std::vector<std::uint8_t> bytes = halltest::Zip(entries);
    WriteText(path, prefix + std::string(bytes.begin(), bytes.end()));
  }
  // 128 bytes that are no zip data, in front of a lobby bundle.
  static std::string Garbage() {
    std::string g(128, '\0');
    for (std::size_t i = 0; i < g.size(); ++i) g[i] = char(0x50 + i % 7);
    return g;
  }
  static void WriteLobbyBundle(const std::filesystem::path& path, const Files& files) {
    WriteBundle(path, files, Garbage());
  }
  static void WriteScriptBundle(const std::filesystem::path& path, const std::string& mainLua = kMainLua) {
    WriteLobbyBundle(path, {{"main.lua", mainLua}});
  }

  std::vector<Line> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  int Count(const std::string& part) {
    int n = 0;
    for (const Line& l : Lines()) n += l.text.find(part) != std::string::npos;
    return n;
  }
  bool Logged(const std::string& text) {
    for (const Line& l : Lines())
      if (l.text == text) return true;
    return false;
  }
  // The frame of the first line containing `part`, or -1.
  std::int64_t FrameOf(const std::string& part) {
    for (const Line& l : Lines())
      if (l.text.find(part) != std::string::npos) return l.frame;
    return -1;
  }

 private:
  // Named after the test, so a leftover says which one made it.
  static std::string Stem() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("gm-") + info->test_suite_name() + "-" + info->name() + "-";
  }

  halltest::TempDir root_{Stem()};
  std::unique_ptr<engine::Engine> engine_;
  engine::Log::Token token_ = 0;
  std::mutex mutex_;
  std::vector<Line> lines_;
};
