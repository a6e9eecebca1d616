#pragma once
// A live engine with its persistent and package folders in a fresh temporary folder, the
// host's static switches back at their start values, and every engine log line captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "startup/AppConst.h"
#include "startup/MainHooks.h"
#include "startup/ScriptStateOwner.h"
#include "startup/TickCounter.h"
#include "startup/Util.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using halltest::LoggedLine;

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    temp_.emplace(std::string("startup-") + info->test_suite_name() + "-" + info->name() + "-");
    root_ = temp_->path();
    engine_ = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath((root_ / "data").string());
    engine::Application::SetStreamingAssetsPath((root_ / "pkg").string());
    hostcore::Util::InitFolders();
    hostcore::Util::hasLog = true;
    hostcore::MainHooks::Get() = {};
    hostcore::ScriptStateOwner::Install(nullptr);
    hostcore::TickCounter::UseSystemClock();
    hostcore::AppConst::splashMode = 1;
    log_.emplace();
  }

  void TearDown() override {
    log_.reset();
    engine_.reset();
    temp_.reset();
  }

  void Step(int frames = 1, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) engine_->Step(dt);
  }

  std::vector<LoggedLine> Logged() { return log_->Lines(); }
  // Captured lines with the log number and tab in front taken off.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& l : Logged()) {
      const auto tab = l.text.find('\t');
      out.push_back(tab == std::string::npos ? l.text : l.text.substr(tab + 1));
    }
    return out;
  }
  bool LoggedContaining(const std::string& part) {
    for (const auto& m : Messages())
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  void ClearLog() { log_->Clear(); }

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::optional<halltest::TempDir> temp_;
  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
  std::optional<halltest::LogCapture> log_;
};
