/*
 * Drives coroutine routines and timed invokes on a behaviour one frame at a time and checks in
 * which frame, and in which order, each piece of work runs. Routines append text to the shared
 * events list, engine.Step advances the frame, and the tests compare the list, or its Marks()
 * view, with exact expectations. Because entries carry the frame number, the count of steps before
 * each check matters. Tests that clear the list or reset the engine do so to start those
 * expectations afresh.
 */
#include <stdexcept>

#include "Probe.h"
#include "engine/AsyncOperation.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "tests/support/LogCapture.h"

namespace enginetest {
namespace {

using engine::AnyWait;
using engine::AsyncOperation;
using engine::EndOfFrame;
using engine::Node;
using engine::NextFrame;
using engine::Object;
using engine::Routine;
using engine::Time;
using engine::WaitFixed;
using engine::WaitRealtime;
using engine::WaitSeconds;

// Records "name:begin" when started and "name:frame" when resumed, so one call shows both moments.
// The name and wait are taken by value and live in the coroutine frame; a reference to the
// caller's temporaries would dangle after the first suspension. The events list is held by pointer
// and must outlive the routine.
Routine Mark(Events* ev, std::string name, AnyWait wait) {
  ev->push_back(name + ":begin");
  co_await std::move(wait);
  ev->push_back(name + ":" + std::to_string(Time::frameCount()));
}

class RoutineTest : public EngineTest {
 protected:
  Probe* host = nullptr;
  void SetUp() override { host = AddProbe(Node::New("host"), "host"); }
};

TEST_F(RoutineTest, RunsSynchronouslyToFirstSuspension) {
  auto id = host->StartRoutine(Mark(&events, "r", {NextFrame{}}));
  EXPECT_EQ(Marks(), (Events{"r:begin"}));
  EXPECT_TRUE(host->IsRoutineRunning(id));
  engine.Step(0.02f);
  EXPECT_EQ(Marks(), (Events{"r:begin", "r:1"}));
  EXPECT_FALSE(host->IsRoutineRunning(id));
}

// One frame's phases in order: Update, NextFrame routines, timed invokes, LateUpdate,
// rebuild hooks, EndOfFrame routines, deferred destroys.
TEST_F(RoutineTest, FramePhasesRunInOrder) {
  // Gets the host's first-frame work out of the way, so that in frame 2 only the doomed node shows
  // a Start.
  engine.Step(0.02f);  // host started
  events.clear();
  Node* doomed = AddProbe(Node::New("doomed"), "doomed")->node();
  // Drops what adding the node recorded, leaving frame 2 alone in the list.
  events.clear();
  host->on["Update"] = [&](Probe& self) {
    // Limits the hook to frame 2; otherwise each later Update would start further routines and
    // destroy the node again.
    if (engine::Time::frameCount() != 2) return;
    self.StartRoutine(Mark(&events, "end", {EndOfFrame{}}));  // same frame's end
    self.StartRoutine(Mark(&events, "next", {NextFrame{}}));  // the next frame
    self.Invoke([&] { events.push_back("invoke"); }, 0);
    // The destroy is deferred: the node still gets its Update and LateUpdate in this frame and is
    // torn down after the EndOfFrame routines.
    Object::Destroy(doomed);
  };
  engine.AddRebuildHook([&] { events.push_back("rebuild"); });
  engine.Step(0.02f);
  Events want{"doomed:Start", "host:FixedUpdate", "doomed:FixedUpdate", "host:Update", "end:begin", "next:begin", "doomed:Update",
              "invoke", "host:LateUpdate", "doomed:LateUpdate", "rebuild", "end:2", "doomed:OnDisable",
              "doomed:OnDestroy"};
  EXPECT_EQ(events, want);
  events.clear();
  engine.Step(0.02f);
  // The routine waiting for NextFrame was started in frame 2 and so resumes in 3. The rebuild hook
  // runs again, while the invoke does not repeat.
  EXPECT_EQ(Marks(), (Events{"next:3", "rebuild"}));
}

TEST_F(RoutineTest, ScaledAndRealtimeWaits) {
  struct Row {
    const char* name;
    AnyWait wait;
    float timeScale;
    // Scaled waits count dt times the time scale: 0.5 s takes 5 frames at 0.1 each, or 10 at half
    // speed, where a frame adds 0.05. A wait of zero still takes one frame.
    int wantFrame;  // frame that resumes it with dt 0.1; 0: never within 10 frames
  } rows[] = {
      {"seconds", {WaitSeconds{0.5f}}, 1, 5},
      {"seconds_half_speed", {WaitSeconds{0.5f}}, 0.5f, 10},
      {"seconds_paused", {WaitSeconds{0.5f}}, 0, 0},
      {"realtime_paused", {WaitRealtime{0.5f}}, 0, 5},
      {"zero_seconds", {WaitSeconds{0}}, 1, 1},
  };
  for (auto& r : rows) {
    // Restarts the frame count, on which the expected frame numbers depend. The time scale is set
    // after this for each row.
    engine.Reset();
    events.clear();
    Probe* p = AddProbe(Node::New("h"), "h");
    Time::SetTimeScale(r.timeScale);
    p->StartRoutine(Mark(&events, r.name, r.wait));
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    Events want{std::string(r.name) + ":begin"};
    if (r.wantFrame) want.push_back(std::string(r.name) + ":" + std::to_string(r.wantFrame));
    EXPECT_EQ(Marks(), want) << r.name;
  }
}

Routine Inner(Events* ev) {
  ev->push_back("inner:start");
  co_await NextFrame{};
  ev->push_back("inner:end@" + std::to_string(Time::frameCount()));
}

Routine Outer(Events* ev) {
  ev->push_back("outer:start");
  // Awaiting a routine starts it at once, within the same call, and this one goes on in the frame
  // in which the inner one ends.
  co_await Inner(ev);
  ev->push_back("outer:after@" + std::to_string(Time::frameCount()));
  co_await Inner(ev);
  ev->push_back("outer:end@" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndThenOuterGoesOn) {
  host->StartRoutine(Outer(&events));
  EXPECT_EQ(Marks(), (Events{"outer:start", "inner:start"}));
  engine.Step(0.02f);
  engine.Step(0.02f);
  // Frame 1 thus holds four entries: the first inner routine ends, the outer one goes on, and the
  // second inner one starts and suspends, to end in frame 2.
  EXPECT_EQ(Marks(), (Events{"outer:start", "inner:start", "inner:end@1", "outer:after@1", "inner:start",
                             "inner:end@2", "outer:end@2"}));
}

// Suspends before throwing, so the exception arises while the engine resumes the nested routine
// and has to travel to whoever awaits it.
Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("nested failure");
}

Routine Catches(Events* ev) {
  try {
    co_await Throws();
  } catch (const std::exception& e) {
    ev->push_back(std::string("caught:") + e.what());
  }
  co_await Throws();  // uncaught: logged, routine ends
  ev->push_back("unreachable");
}

TEST_F(RoutineTest, ExceptionsReachTheAwaiterThenTheLog) {
  halltest::LogCapture log;
  auto id = host->StartRoutine(Catches(&events));
  // The first failure is caught in frame 1, where the second nested routine also starts; that one
  // fails in frame 2. The third step shows that nothing runs afterwards.
  for (int i = 0; i < 3; ++i) engine.Step(0.02f);
  const Events errors = log.Texts(engine::LogLevel::Error);
  EXPECT_EQ(Marks(), (Events{"caught:nested failure"}));
  // One error, not two: the exception that the routine caught itself is not logged.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nested failure"), std::string::npos);
  EXPECT_FALSE(host->IsRoutineRunning(id));
}

Routine Forever(Events* ev, std::shared_ptr<int> alive) {
  (void)alive;  // held by the frame: freed when the frame is
  for (;;) {
    co_await Inner(ev);
  }
}

// Each way of stopping must free the coroutine frames, not just cease to resume them. The shared
// pointer lives in the outer frame, so the weak pointer expires when that frame is destroyed.
TEST_F(RoutineTest, StoppedWithBehaviourAndFramesFreed) {
  struct Row {
    const char* name;
    std::function<void(Probe*)> stop;
  } rows[] = {
      {"StopRoutine", [](Probe* p) { p->StopAllRoutines(); }},
      {"disable", [](Probe* p) { p->SetEnabled(false); }},
      {"deactivate", [](Probe* p) { p->node()->SetActive(false); }},
      {"destroy", [](Probe* p) { Object::DestroyImmediate(p); }},
      {"destroy node", [](Probe* p) { Object::DestroyImmediate(p->node()); }},
  };
  for (auto& r : rows) {
    engine.Reset();
    events.clear();
    Probe* p = AddProbe(Node::New("h"), "h");
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    // The pointer is moved so that the routine holds the last reference; a copy left in this scope
    // would keep the watch from expiring.
    auto id = p->StartRoutine(Forever(&events, std::move(alive)));
    engine.Step(0.02f);
    ASSERT_FALSE(watch.expired()) << r.name;
    r.stop(p);
    EXPECT_TRUE(watch.expired()) << r.name;  // outer and nested frames are gone
    // In the two destroy rows p dangles by now and must not be asked. The name is compared as
    // std::string because comparing two char pointers would compare addresses.
    if (r.name != std::string("destroy") && r.name != std::string("destroy node")) {
      EXPECT_FALSE(p->IsRoutineRunning(id)) << r.name;
    }
    // Runs one more frame after the stop, in which a leftover entry for the routine would be
    // resumed.
    engine.Step(0.02f);
  }
}

// Takes the id by pointer because StartRoutine returns it only after the body has run to its first
// suspension; by the time the routine resumes and reads it, the caller has stored it.
Routine StopsItself(Probe* self, Events* ev, engine::RoutineId* id) {
  co_await NextFrame{};
  self->StopRoutine(*id);
  ev->push_back("after stop");  // runs on to the next suspension
  co_await NextFrame{};
  ev->push_back("never");
}

TEST_F(RoutineTest, RoutineMayStopOrDestroyItsOwnerFromInside) {
  engine::RoutineId id = 0;
  id = host->StartRoutine(StopsItself(host, &events, &id));
  engine.Step(0.02f);
  engine.Step(0.02f);
  EXPECT_EQ(Marks(), (Events{"after stop"}));

  events.clear();
  Node* n = Node::New("n");
  Probe* p = AddProbe(n, "p");
  // The lambda captures nothing on purpose: the closure is a temporary that is gone before the
  // routine resumes, whereas parameters are copied into the coroutine frame.
  p->StartRoutine([](Node* node, Events* ev) -> Routine {
    co_await NextFrame{};
    Object::DestroyImmediate(node);
    // Still runs although the owner was destroyed a line earlier, so the frame of a running
    // routine has to last until its next suspension. Nothing here may touch the node any more.
    ev->push_back("owner gone");
    co_await NextFrame{};
    ev->push_back("never");
  }(n, &events));
  engine.Step(0.02f);
  engine.Step(0.02f);
  EXPECT_EQ(Marks(), (Events{"owner gone"}));
}

TEST_F(RoutineTest, StartsFromAwakeButNotOnInactiveBehaviour) {
  halltest::LogCapture log;
  host->SetEnabled(false);
  EXPECT_EQ(host->StartRoutine(Mark(&events, "r", {NextFrame{}})), 0u);
  EXPECT_EQ(host->Invoke([] {}, 0), 0u);
  EXPECT_EQ(host->InvokeRepeating([] {}, 0, 1), 0u);
  // A refused routine must not run even its first part, which would have recorded "r:begin".
  EXPECT_TRUE(Marks().empty());
  for (const char* refusal : {"Routine not started", "Invoke ignored", "InvokeRepeating ignored"})
    EXPECT_EQ(log.Count(std::string(refusal) + ": the behaviour on 'host' is not active and enabled"), 1) << refusal;

  // Built by hand because the Awake hook has to be in place before AddComponent runs Awake; the
  // unique_ptr below then hands over ownership.
  auto* p = new Probe(&events, "p");
  labels.push_back("p");
  p->on["Awake"] = [&](Probe& self) { self.StartRoutine(Mark(&events, "awake", {NextFrame{}})); };
  Node::New("n")->AddComponent(std::unique_ptr<engine::Component>(p));
  engine.Step(0.02f);
  EXPECT_EQ(Marks(), (Events{"awake:begin", "awake:1"}));
}

TEST_F(RoutineTest, AwaitsAsyncOperation) {
  auto op = std::make_shared<AsyncOperation>();
  int callbacks = 0;
  op->OnCompleted([&](AsyncOperation& o) {
    ++callbacks;
    EXPECT_TRUE(o.isDone());
  });
  host->StartRoutine(Mark(&events, "op", {op}));
  engine.Step(0.02f);
  op->SetProgress(0.5f);
  EXPECT_FLOAT_EQ(op->progress(), 0.5f);
  engine.Step(0.02f);
  EXPECT_EQ(Marks(), (Events{"op:begin"}));
  op->Complete();
  // A second completion changes nothing: the callback count stays at 1.
  op->Complete();
  EXPECT_EQ(callbacks, 1);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  engine.Step(0.02f);
  // Completed after frame 2 but resumed in frame 3: Complete does not run the waiting routine
  // itself, the next step does.
  EXPECT_EQ(Marks(), (Events{"op:begin", "op:3"}));
  // Already done: no suspension at all.
  host->StartRoutine(Mark(&events, "done", {op}));
  EXPECT_EQ(Marks().back(), "done:3");
  op->OnCompleted([&](AsyncOperation&) { ++callbacks; });  // late: at once
  EXPECT_EQ(callbacks, 2);
}

TEST_F(RoutineTest, OperationOutlivesStoppedRoutine) {
  std::weak_ptr<AsyncOperation> watch;
  {
    auto op = std::make_shared<AsyncOperation>();
    watch = op;
    host->StartRoutine(Mark(&events, "op", {op}));
  }
  EXPECT_FALSE(watch.expired());  // the waiting routine holds it
  // Takes a second reference before the stop, which releases the one held by the routine and would
  // otherwise free the operation.
  auto keep = watch.lock();
  host->StopAllRoutines();
  keep->Complete();  // the layer doing the work still may complete it
  keep.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(RoutineTest, WaitFixedResumesAfterEachFixedStep) {
  host->StartRoutine([](Events* ev) -> Routine {
    for (int i = 0; i < 3; ++i) {
      co_await WaitFixed{};
      ev->push_back("fixed@" + std::to_string(Time::frameCount()));
    }
  }(&events));
  engine.Step(0.05f);  // two fixed steps of 0.02
  engine.Step(0.01f);  // time 0.06: the third step
  // The two fixed steps of frame 1 each resume the routine, so a wait begun during one fixed step
  // is already met by the next one in the same frame.
  EXPECT_EQ(Marks(), (Events{"fixed@1", "fixed@1", "fixed@2"}));
}

TEST_F(RoutineTest, InvokesAndRepeatingInvokes) {
  int once = 0, repeat = 0;
  // With steps of 0.1 this falls due between frames and runs in the first one past 0.25, the
  // third.
  host->Invoke([&] { ++once; }, 0.25f);
  auto rid = host->InvokeRepeating([&] { ++repeat; }, 0.1f, 0.2f);
  EXPECT_EQ(host->InvokeRepeating([] {}, 0, 0), 0u);  // refused: would never end
  for (int i = 0; i < 10; ++i) engine.Step(0.1f);  // t = 1.0: repeats at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeat, 5);
  host->CancelInvoke(rid);
  // This long step spans several periods of the cancelled invoke, so one that was still active
  // would raise the count.
  engine.Step(1.0f);
  EXPECT_EQ(repeat, 5);
  host->InvokeRepeating([&] { ++repeat; }, 0, 0.25f);
  engine.Step(1.0f);  // behind by several periods: catches up (0, 0.25, 0.5, 0.75, 1.0)
  EXPECT_EQ(repeat, 10);
  host->SetEnabled(false);  // cancels them
  EXPECT_FALSE(host->IsInvoking());
  // A period too small to move the due time is raised to the floor, so the frame still ends.
  host->SetEnabled(true);
  int tiny = 0;
  host->InvokeRepeating([&] { ++tiny; }, 0, 1e-30f);
  engine.Step(0.001f);
  // One call at once plus one for each floor period that fits into 0.001 s; the tolerance of 1
  // allows for rounding at the last due time.
  EXPECT_NEAR(tiny, 1 + 0.001 / engine::Behaviour::kMinRepeatPeriod, 1);
}

}  // namespace
}  // namespace enginetest
