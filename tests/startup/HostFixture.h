#pragma once
// A live engine with its persistent and package folders in a fresh temporary folder, the
// host's static switches back at their start values, and every engine log line captured.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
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

struct LoggedLine {
  engine::LogLevel level;
  std::string text;
};

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("startup-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine_ = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath((root_ / "data").string());
    engine::Application::SetStreamingAssetsPath((root_ / "pkg").string());
    hostcore::Util::InitFolders();
    hostcore::Util::hasLog = true;
    hostcore::MainHooks::Get() = {};
    hostcore::ScriptStateOwner::Install(nullptr);
    hostcore::TickCounter::UseSystemClock();
    hostcore::AppConst::splashMode = 1;
    token_ = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.push_back({level, std::string(line)});
    });
  }

  void TearDown() override {
    engine::Log::Unsubscribe(token_);
    engine_.reset();
    std::filesystem::remove_all(root_);
  }

  void Step(int frames = 1, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) engine_->Step(dt);
  }

  std::vector<LoggedLine> Logged() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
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
  void ClearLog() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Log::Token token_ = 0;
  std::mutex mutex_;
  std::vector<LoggedLine> lines_;
};
