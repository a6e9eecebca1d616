#pragma once
// A live engine with captured log lines, the script host's statics at their start values, and
// helpers that build script bundles in memory and create the Lua state owner.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LuaEval.h"
#include "engine/AssetBundle.h"
#include "engine/BundleWriter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "script_host/LuaLoader.h"
#include "script_host/LuaManager.h"
#include "script_host/MessageCenter.h"
#include "script_host/NotificationToLua.h"
#include "script_runtime/LuaState.h"
#include "startup/AppConst.h"
#include "startup/MainHooks.h"
#include "startup/Util.h"
#include "tests/support/Assets.h"
#include "tests/support/LogCapture.h"

class ScriptHostFixture : public ::testing::Test {
 protected:
  using Files = std::vector<std::pair<std::string, std::string>>;  // entry path, text

  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    hostcore::Util::hasLog = true;
    hostcore::AppConst::LuaBundleMode = true;
    hostcore::MainHooks::Get() = {};
    hostcore::LuaLoader::inst().beZip = true;
    hostcore::LuaLoader::inst().Dispose();
    log_.emplace();
  }

  void TearDown() override {
    if (hostcore::LuaManager* m = hostcore::LuaManager::inst()) m->Close();
    engine_.reset();
    log_.reset();
    hostcore::MessageCenter::Reset();
  }

  // A bundle opened from memory whose entries are `files` in that order.
  static engine::AssetBundle* MakeBundle(const Files& files) {
    std::vector<engine::BundleWriter::Entry> entries;
    for (const auto& [path, text] : files) entries.emplace_back(path, std::vector<uint8_t>(text.begin(), text.end()));
    return halltest::MemoryBundle(entries);
  }

  // The state owner on a node of its own (created, opened and bound).
  hostcore::LuaManager& CreateManager() {
    return *engine::Node::New("LuaManager")->AddComponent<hostcore::LuaManager>();
  }

  script::LuaState& Lua() { return *hostcore::LuaManager::inst()->lua(); }

  template <class T>
  T Eval(const std::string& expr) { return halltest::Eval<T>(Lua(), expr); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(0.02f);
  }

  int CountLines(const std::string& part) { return log_->Count(part); }

  std::unique_ptr<engine::Engine> engine_;
  std::optional<halltest::LogCapture> log_;
};
