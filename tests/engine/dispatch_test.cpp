// The per-frame passes under churn: behaviours switched off and on (also from inside the pass,
// before and after their own turn), dropped and added, must be called exactly as a walk of
// every behaviour in creation order, reading each one's state at its turn, would call them.
#include <algorithm>
#include <map>
#include <set>

#include "Probe.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace enginetest {
namespace {

using engine::Node;
using engine::Object;

class Ticker : public engine::Behaviour {
 public:
  Ticker(std::vector<int>* calls, int index) : calls_(calls), index_(index) {}
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    calls_->push_back(index_);
    if (onUpdate) onUpdate();
  }

 private:
  std::vector<int>* calls_;
  int index_;
};

TEST(DispatchOrder, MatchesACreationOrderWalkUnderChurn) {
  engine::Engine engine;
  constexpr int kCount = 300;
  std::vector<int> calls;
  std::vector<Ticker*> t;
  std::vector<bool> on(kCount, true);
  for (int i = 0; i < kCount; ++i) t.push_back(Node::New("n")->AddComponent<Ticker>(&calls, i));
  engine.Step(0.02f);  // every Start
  // Each behaviour's Update flips a few others, chosen by frame: some already passed this
  // frame, some still ahead, some flipped twice before their turn.
  int frame = 0;
  auto targets = [&](int i) {
    return std::vector<int>{(i * 7 + frame * 13) % kCount, (i * 31 + frame) % kCount, (i + 1 + frame % 3) % kCount};
  };
  for (int i = 0; i < kCount; ++i)
    t[static_cast<std::size_t>(i)]->onUpdate = [&, i] {
      if (i % 5 != frame % 5) return;
      for (int j : targets(i)) {
        on[static_cast<std::size_t>(j)] = !on[static_cast<std::size_t>(j)];
        t[static_cast<std::size_t>(j)]->SetEnabled(on[static_cast<std::size_t>(j)]);
      }
    };
  for (frame = 1; frame <= 40; ++frame) {
    // The model: walk in creation order, call whoever is on at its turn.
    std::vector<bool> model = on;
    std::vector<int> want;
    for (int i = 0; i < kCount; ++i) {
      if (!model[static_cast<std::size_t>(i)]) continue;
      want.push_back(i);
      if (i % 5 != frame % 5) continue;
      for (int j : targets(i)) model[static_cast<std::size_t>(j)] = !model[static_cast<std::size_t>(j)];
    }
    calls.clear();
    engine.Step(0.02f);
    ASSERT_EQ(calls, want) << "frame " << frame;
    ASSERT_EQ(on, model);
  }
}

TEST(DispatchOrder, NewAndReenabledBehavioursKeepCreationOrder) {
  engine::Engine engine;
  std::vector<int> calls;
  std::vector<Ticker*> t;
  for (int i = 0; i < 6; ++i) t.push_back(Node::New("n")->AddComponent<Ticker>(&calls, i));
  engine.Step(0.02f);
  t[1]->SetEnabled(false);
  t[4]->SetEnabled(false);
  engine.Step(0.02f);
  Object::DestroyImmediate(t[2]);
  Ticker* late = Node::New("late")->AddComponent<Ticker>(&calls, 6);
  t[4]->SetEnabled(true);  // switched on between frames: back in its place
  calls.clear();
  engine.Step(0.02f);
  EXPECT_EQ(calls, (std::vector<int>{0, 3, 4, 5, 6}));
  // Added during the pass: waits for the next frame, then comes after every older one.
  t[3]->onUpdate = [&] {
    if (t[3]->onUpdate) Node::New("added")->AddComponent<Ticker>(&calls, 7);
    t[3]->onUpdate = nullptr;
    t[1]->SetEnabled(true);  // behind the walk: next frame
  };
  calls.clear();
  engine.Step(0.02f);
  EXPECT_EQ(calls, (std::vector<int>{0, 3, 4, 5, 6}));
  calls.clear();
  engine.Step(0.02f);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
  Object::DestroyImmediate(late->node());
}

TEST(DispatchOrder, HookDroppedAfterItsFirstCallStaysDroppedThroughReenable) {
  engine::Engine engine;
  struct Counts : engine::Behaviour {
    int late = 0;
    void LateUpdate() override { ++late; }
  };
  auto* c = Node::New("n")->AddComponent<Counts>();
  engine.Step(0.02f);  // Update and FixedUpdate are dropped after their first calls
  c->SetEnabled(false);
  c->SetEnabled(true);
  for (int i = 0; i < 3; ++i) engine.Step(0.02f);
  EXPECT_EQ(c->late, 4);
}

// Teardown takes roots out in order; callbacks in the middle see only the roots still there.
TEST_F(EngineTest, TeardownCallbacksSeeTheRemainingRoots) {
  constexpr int kRoots = 40;
  std::vector<Node*> roots;
  for (int i = 0; i < kRoots; ++i) roots.push_back(Node::New("r" + std::to_string(i)));
  std::vector<int> seenCount;
  std::vector<std::string> seenFirst;
  for (int i = 0; i < kRoots; ++i)
    AddProbe(roots[static_cast<std::size_t>(i)], "p" + std::to_string(i))->on["OnDestroy"] = [&](Probe&) {
      engine::Scene& scene = engine.scene();
      seenCount.push_back(scene.rootCount());
      auto now = scene.Roots();
      seenFirst.push_back(now.empty() ? "" : now.front()->name());
      EXPECT_EQ(static_cast<int>(now.size()), scene.rootCount());
    };
  engine.scene().DestroyAll();
  ASSERT_EQ(seenCount.size(), static_cast<std::size_t>(kRoots));
  for (int i = 0; i < kRoots; ++i) {
    EXPECT_EQ(seenCount[static_cast<std::size_t>(i)], kRoots - i) << i;  // its own root leaves after OnDestroy
    EXPECT_EQ(seenFirst[static_cast<std::size_t>(i)], "r" + std::to_string(i));
  }
  EXPECT_EQ(engine.scene().rootCount(), 0);
}

TEST_F(EngineTest, SurvivorsKeepTheirOrderAndPlacesAfterASceneChange) {
  std::vector<Node*> keep;
  for (int i = 0; i < 30; ++i) {
    Node* n = Node::New("n" + std::to_string(i));
    if (i % 7 == 3) {
      Object::DontDestroyOnLoad(n);
      keep.push_back(n);
    }
  }
  engine.scene().DestroyNonSurvivors();
  EXPECT_EQ(engine.scene().Roots(), keep);
  Node* added = Node::New("added");
  keep.back()->SetSiblingIndex(0);
  EXPECT_EQ(keep.back()->GetSiblingIndex(), 0);
  EXPECT_EQ(added->GetSiblingIndex(), static_cast<int>(keep.size()));
  EXPECT_EQ(engine.scene().FindRoot("added"), added);
  EXPECT_EQ(engine.scene().FindRoot("n0"), nullptr);
}

engine::Routine Waits(std::vector<std::string>* log, std::string name, engine::AnyWait first) {
  co_await std::move(first);
  log->push_back(name);
  co_await engine::NextFrame{};
  log->push_back(name);
}

// Routines due in one phase resume in the order they were started, whatever they waited on.
TEST_F(EngineTest, DueRoutinesResumeInStartOrderAcrossWaitKinds) {
  Probe* host = AddProbe(Node::New("host"), "host");
  std::vector<std::string> log;
  engine.Step(0.1f);
  host->StartRoutine(Waits(&log, "a", {engine::WaitSeconds{0.1f}}));
  host->StartRoutine(Waits(&log, "b", {engine::NextFrame{}}));
  host->StartRoutine(Waits(&log, "c", {engine::WaitRealtime{0.1f}}));
  host->StartRoutine(Waits(&log, "d", {engine::EndOfFrame{}}));  // then NextFrame from frame 2's end
  host->StartRoutine(Waits(&log, "e", {engine::NextFrame{}}));
  engine.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "e", "d"}));
  log.clear();
  engine.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

engine::Routine EveryFrameAfter(std::vector<std::string>* log, std::string name, engine::AnyWait first) {
  co_await std::move(first);
  for (;;) {
    log->push_back(name);
    co_await engine::NextFrame{};
  }
}

// Routines that join the next-frame wait out of start order are resumed in start order in every
// later frame, also once the list is walked in place again.
TEST_F(EngineTest, NextFrameRoutinesJoiningLateKeepStartOrder) {
  Probe* host = AddProbe(Node::New("host"), "host");
  std::vector<std::string> log;
  engine.Step(0.1f);
  host->StartRoutine(EveryFrameAfter(&log, "a", {engine::WaitSeconds{0.15f}}));
  host->StartRoutine(EveryFrameAfter(&log, "b", {engine::NextFrame{}}));
  host->StartRoutine(EveryFrameAfter(&log, "c", {engine::WaitSeconds{0.05f}}));
  engine.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
  for (int frame = 0; frame < 4; ++frame) {
    log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"})) << "frame " << frame;
  }
  host->StartRoutine(EveryFrameAfter(&log, "d", {engine::NextFrame{}}));
  log.clear();
  engine.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(EngineTest, StoppingRoutinesDuringAPhase) {
  Probe* host = AddProbe(Node::New("host"), "host");
  Probe* other = AddProbe(Node::New("other"), "other");
  std::vector<std::string> log;
  std::vector<engine::RoutineId> ids;
  auto stopper = [&]() -> engine::Routine {
    co_await engine::NextFrame{};
    log.push_back("stopper");
    host->StopRoutine(ids[2]);  // due later in this phase
    other->SetEnabled(false);   // all of other's
  };
  ids.push_back(host->StartRoutine(Waits(&log, "x", {engine::NextFrame{}})));
  ids.push_back(host->StartRoutine(stopper()));
  ids.push_back(host->StartRoutine(Waits(&log, "y", {engine::NextFrame{}})));
  ids.push_back(other->StartRoutine(Waits(&log, "z", {engine::NextFrame{}})));
  ids.push_back(other->StartRoutine(Waits(&log, "w", {engine::WaitSeconds{0.05f}})));
  engine.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"x", "stopper"}));
  EXPECT_FALSE(host->IsRoutineRunning(ids[2]));
  EXPECT_FALSE(other->IsRoutineRunning(ids[3]));
  EXPECT_TRUE(host->IsRoutineRunning(ids[0]));
  engine.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"x", "stopper", "x"}));
  EXPECT_FALSE(host->IsRoutineRunning(ids[0]));
}

}  // namespace
}  // namespace enginetest
