#pragma once
// A live engine with Main, the real Lua state owner (bound, aliases applied), an optional
// UiLoop, a loopback message peer and helpers that run Lua and step frames with a fixed step.
// Network waits step frames and sleep 1 ms between them, bounded by a frame count.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LuaEval.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "net/Launcher.h"
#include "net/NetLoop.h"
#include "net/UiLoop.h"
#include "script_host/LuaManager.h"
#include "script_host/LuaWrapCompatible.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/ScriptError.h"
#include "script_runtime/Stack.h"
#include "startup/Main.h"
#include "startup/MainHooks.h"
#include "startup/Util.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/mompeer/Peer.h"

class NetFixture : public ::testing::Test {
 protected:
  using Line = halltest::LoggedLine;
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath((root_.path() / "data").string());
    hostcore::Util::InitFolders();
    hostcore::Util::hasLog = true;
    hostcore::MainHooks::Get() = {};
    log_.Clear();  // the lines of the test, not of the set-up before
    engine::Node::New("Main")->AddComponent<hostcore::Main>();
    engine::Node::New("LuaManager")->AddComponent<hostcore::LuaManager>();
    hostcore::LuaWrapCompatible::Run(Lua());
    Run(R"(
      events = {}
      function trigger(event, arg, bytes) events[#events + 1] = event .. "|" .. arg .. "|" .. bytes end
      function Args(text, more)
        local a = IO.LauncherArgs.New()
        a.ConnectionStr = text
        for k, v in pairs(more or {}) do a[k] = v end
        return a
      end
    )");
    Run("PORT = " + std::to_string(peer_.Port()));
  }

  void TearDown() override {
    if (uiLoop_) engine::Object::DestroyImmediate(uiLoop_);
    io::NetLoop::Join();
    if (hostcore::LuaManager* m = hostcore::LuaManager::inst()) m->Close();
    engine_.reset();
  }

  // Adds the UiLoop; its interval is read on the next frame.
  io::UiLoop* AddUiLoop(float interval = 0.2f) {
    uiLoop_ = engine::Node::New("UiLoop");
    auto* loop = uiLoop_->AddComponent<io::UiLoop>();
    loop->DispatchInterval = interval;
    return loop;
  }

  script::LuaState& Lua() { return *hostcore::LuaManager::inst()->lua(); }
  void Run(const std::string& code) { Lua().DoString(code, "test"); }
  template <class T>
  T Eval(const std::string& expr) { return halltest::Eval<T>(Lua(), expr); }
  std::string ErrorOf(const std::string& code) { return halltest::ErrorOf(Lua(), code); }
  int EventCount() { return Eval<int>("#events"); }
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (int i = 1, n = EventCount(); i <= n; ++i) out.push_back(Eval<std::string>("events[" + std::to_string(i) + "]"));
    return out;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(kStep);
  }
  // Steps frames (1 ms of real time apart) until `done` holds; false after `frames`.
  bool StepUntil(const std::function<bool()>& done, int frames = 4000) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool StepUntilEvents(int count) {
    return StepUntil([&] { return EventCount() >= count; });
  }

  int Logged(const std::string& part) { return log_.Count(part); }
  std::vector<Line> Lines() { return log_.Lines(); }

  static mompeer::Peer::Bytes B(std::string_view s) { return mompeer::Peer::Bytes(s.begin(), s.end()); }

  halltest::TempDir root_{"net-"};
  halltest::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Node* uiLoop_ = nullptr;
  mompeer::Peer peer_;
};
