#pragma once
// Test helpers: an engine per test and a behaviour that records its hooks and can be told
// to act inside any of them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace enginetest {

using Events = std::vector<std::string>;

class Probe : public engine::Behaviour {
 public:
  Probe(Events* events, std::string label) : events_(events), label_(std::move(label)) {}

  // Runs inside the named hook ("Awake", "Update", ...), after it is recorded.
  std::map<std::string, std::function<void(Probe&)>> on;

 protected:
  void Awake() override { Hit("Awake"); }
  void OnEnable() override { Hit("OnEnable"); }
  void Start() override { Hit("Start"); }
  void FixedUpdate() override { Hit("FixedUpdate"); }
  void Update() override { Hit("Update"); }
  void LateUpdate() override { Hit("LateUpdate"); }
  void OnDisable() override { Hit("OnDisable"); }
  void OnDestroy() override { Hit("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Hit(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Hit("Quit"); }

 private:
  void Hit(const std::string& hook) {
    events_->push_back(label_ + ":" + hook);
    auto it = on.find(hook);
    if (it != on.end() && it->second) it->second(*this);
  }
  Events* events_;
  std::string label_;
};

class EngineTest : public ::testing::Test {
 protected:
  Events events;  // declared first: the engine's shutdown still records into it
  engine::Engine engine;

  std::vector<std::string> labels;

  Probe* AddProbe(engine::Node* node, const std::string& label) {
    labels.push_back(label);
    return node->AddComponent<Probe>(&events, label);
  }
  // Events that no probe recorded (routines, invokes, hooks).
  Events Marks() const {
    Events out;
    for (const auto& e : events) {
      bool probe = false;
      for (const auto& l : labels) probe = probe || e.rfind(l + ":", 0) == 0;
      if (!probe) out.push_back(e);
    }
    return out;
  }
  // Events of one label, without the label.
  Events Of(const std::string& label) const {
    Events out;
    for (const auto& e : events)
      if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
  }
};

}  // namespace enginetest
