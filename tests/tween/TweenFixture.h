#pragma once
// A live engine stepped by hand, a node to tween and a recorder of callback names.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "tests/support/LogCapture.h"

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    node_ = engine::Node::New("n");
  }
  void TearDown() override { engine_.reset(); }

  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(dt);
  }
  engine::Transform* T() const { return node_->transform(); }

  // Records every callback of `t` as its name; update runs are folded into one entry.
  void Record(engine::tween::Tween& t) {
    auto add = [this](const char* name) {
      return [this, name] {
        if (!(std::string(name) == "update" && !events_.empty() && events_.back() == "update"))
          events_.push_back(name);
      };
    };
    t.OnPlay(add("play")).OnPause(add("pause")).OnRewind(add("rewind")).OnStart(add("start"));
    t.OnUpdate(add("update")).OnStepComplete(add("step")).OnComplete(add("complete")).OnKill(add("kill"));
  }

  std::unique_ptr<engine::Engine> engine_;
  engine::Node* node_ = nullptr;
  std::vector<std::string> events_;
};

using Events = std::vector<std::string>;
