// The tweening library driven by hand-stepped frames: loops, callback order, timing, blending,
// rotations, sequences, paths, jumps, shakes, by-target operations and the mended faults.

#include <cmath>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "tests/tween/TweenFixture.h"

namespace {

using namespace engine;
using namespace engine::tween;

TEST_F(TweenFixture, AFreshEngineHasNoTweensAndKilledOnesReadNull) {
  EXPECT_EQ(Tweens::TotalActive(), 0);
  Handle<Tween> h(LocalMove(T(), {1, 0, 0}, 1));
  EXPECT_EQ(Tweens::TotalActive(), 1);
  h->Kill();
  EXPECT_FALSE(h);
  EXPECT_EQ(Tweens::TotalActive(), 0);
  LocalMove(T(), {1, 0, 0}, 1);
  engine_->Reset();
  EXPECT_EQ(Tweens::TotalActive(), 0);
}

// Each loop lasts 1 s from x = 0 to 1. At 1.5 s a restart loop and a yoyo loop both stand at 0.5,
// one going up and one coming back, so yoyo gets an extra check at 1.75 s; an incremental loop
// starts where the last one ended and stands at 1.5.
TEST_F(TweenFixture, LoopTypesOnALinearMove) {
  struct Case { LoopType type; float at15; float end; };
  for (const Case& c : {Case{LoopType::kRestart, 0.5f, 1}, Case{LoopType::kYoyo, 0.5f, 1},
                        Case{LoopType::kIncremental, 1.5f, 3}}) {
    // The previous case leaves the node displaced, and a move starts from where its target is.
    T()->SetLocalPosition({});
    Handle<Tween> h(LocalMove(T(), {1, 0, 0}, 1));
    // Code 1 is linear, and steps of 0.25 are exact in binary, so the loop boundaries fall on
    // frame ends.
    h->SetEase(1).SetLoops(3, c.type);
    Step(0.25f, 2);
    EXPECT_NEAR(T()->localPosition().x, 0.5f, 1e-5);
    Step(0.25f, 4);  // 1.5 s: the second loop, halfway
    EXPECT_NEAR(T()->localPosition().x, c.at15, 1e-5) << int(c.type);
    if (c.type == LoopType::kYoyo) {
      Step(0.25f, 1);  // going back
      EXPECT_NEAR(T()->localPosition().x, 0.25f, 1e-5);
      Step(0.25f, 1);
    } else {
      Step(0.25f, 2);
    }
    EXPECT_EQ(h->CompletedLoops(), 2);
    Step(0.25f, 4);
    EXPECT_NEAR(T()->localPosition().x, c.end, 1e-5) << int(c.type);
    EXPECT_FALSE(h);  // auto-killed
  }
}

TEST_F(TweenFixture, CallbackOrderOfADelayedTwoLoopTween) {
  Tween& t = *LocalMove(T(), {1, 0, 0}, 0.5f);
  t.SetDelay(0.2f).SetLoops(2);
  Record(t);
  Step(0.1f);
  EXPECT_EQ(events_, (Events{"play"}));  // the delay holds the start back
  // Delay 0.2 plus two loops of 0.5 end at 1.2 s; 13 frames of 0.1 run a little past that, so
  // rounding cannot leave the last loop open.
  Step(0.1f, 12);
  EXPECT_EQ(events_, (Events{"play", "start", "update", "step", "update", "step", "complete", "kill"}));
}

TEST_F(TweenFixture, CallbackOrderOfTheControls) {
  struct Case {
    const char* name;
    std::function<void(Tween&)> op;
    Events want;
  };
  const std::vector<Case> cases = {
      {"Restart", [](Tween& t) { t.Restart(); }, {"rewind", "play"}},
      {"Rewind", [](Tween& t) { t.Rewind(); }, {"rewind"}},
      {"Complete", [](Tween& t) { t.Complete(); }, {"update", "step", "complete", "kill"}},
      {"Kill(true)", [](Tween& t) { t.Kill(true); }, {"update", "step", "complete", "kill"}},
      {"Kill(false)", [](Tween& t) { t.Kill(false); }, {"kill"}},
      {"Goto", [](Tween& t) { t.Goto(0.9f, false); }, {"update", "pause"}},
      {"Goto end", [](Tween& t) { t.Goto(5, true); }, {"update", "step", "complete", "kill"}},
  };
  for (const Case& c : cases) {
    T()->SetLocalPosition({});
    Tween& t = *LocalMove(T(), {1, 0, 0}, 1);
    t.SetEase(1);
    Step(0.1f);
    // Recording begins after the first frame, so the first play and the start have already fired
    // and are missing from the expected lists.
    Record(t);
    events_.clear();
    c.op(t);
    EXPECT_EQ(events_, c.want) << c.name;
    // Restart, Rewind and the paused Goto leave the tween alive. Killing it fires the recorded
    // kill, so the events are cleared after it, not before.
    Tweens::KillAll();
    events_.clear();
  }
  // Rewind and Restart put the value back at the start, delay included.
  Handle<Tween> h(LocalMove(T(), {2, 0, 0}, 1));
  // The last case left x at 1, and the tween was made there. The start value is read when the
  // tween first runs, not when it is made: reading it early would give 1.5 below instead of 1.
  T()->SetLocalPosition({});
  h->SetDelay(0.5f).SetEase(1);
  Step(1.0f);
  EXPECT_NEAR(T()->localPosition().x, 1, 1e-5);
  h->Restart();
  EXPECT_NEAR(T()->localPosition().x, 0, 1e-5);
  Step(0.25f);
  EXPECT_NEAR(T()->localPosition().x, 0, 1e-5);  // waiting its delay again
  // This makes 0.75 s since the restart; less the 0.5 s delay, that is a quarter of the way to 2.
  Step(0.5f);
  EXPECT_NEAR(T()->localPosition().x, 0.5f, 1e-5);
}

TEST_F(TweenFixture, AShakeLastsExactlyItsDurationAndEndsAtItsStart) {
  T()->SetPosition({3, 4, 5});
  Random::InitState(1);
  Handle<Tween> h(ShakePosition(T(), 0.5f, 1.0f, 10, 90));
  bool completed = false;
  h->OnComplete([&] { completed = true; });
  // 24 frames reach 0.48 s of the 0.5 s, so the shake is still off its start; the next frame must
  // both complete it and put the node back.
  Step(0.02f, 24);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(T()->position() == Vector3(3, 4, 5));
  Step(0.02f);
  EXPECT_TRUE(completed);
  const Vector3 p = T()->position();
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_FLOAT_EQ(p.y, 4);
  EXPECT_FLOAT_EQ(p.z, 5);
}

TEST_F(TweenFixture, APerAxisShakeMovesOnlyX) {
  Random::InitState(3);
  // A strength vector sets a limit per axis, and a zero must give no movement at all, hence the
  // exact comparisons below.
  ShakePosition(T(), 1, Vector3{2, 0, 0}, 10, 90);
  float maxX = 0;
  for (int i = 0; i < 50; ++i) {
    Step(0.02f);
    EXPECT_EQ(T()->position().y, 0.0f);
    EXPECT_EQ(T()->position().z, 0.0f);
    maxX = std::max(maxX, std::fabs(T()->position().x));
  }
  EXPECT_GT(maxX, 0.1f);
  EXPECT_LE(maxX, 2.0f);
}

TEST_F(TweenFixture, PunchScaleSwingsAndReturns) {
  PunchScale(T(), {1, 1, 1}, 0.5f, 10, 1)->SetEase(1);
  Step(0.05f);
  EXPECT_GT(T()->localScale().x, 1.0f);
  // 11 frames of 0.05 make 0.55 s, past the 0.5 s duration, so the punch has ended.
  Step(0.05f, 10);
  EXPECT_FLOAT_EQ(T()->localScale().x, 1.0f);
}

// Each blendable tween must add its own share to the position rather than overwrite it, so several
// can run on one node. At 0.25 s x is 0.25 + 0.75 = 1 and y, on a tween half as long, is 2 * 0.5 =
// 1.
TEST_F(TweenFixture, TwoBlendableMovesAddUp) {
  BlendableLocalMoveBy(T(), {1, 0, 0}, 1)->SetEase(1);
  BlendableLocalMoveBy(T(), {0, 2, 0}, 0.5f)->SetEase(1);
  BlendableLocalMoveBy(T(), {3, 0, 0}, 1)->SetEase(1);
  Step(0.25f);
  EXPECT_NEAR(T()->localPosition().x, 1.0f, 1e-5);
  EXPECT_NEAR(T()->localPosition().y, 1.0f, 1e-5);
  Step(0.25f, 3);
  EXPECT_NEAR(T()->localPosition().x, 4.0f, 1e-5);
  EXPECT_NEAR(T()->localPosition().y, 2.0f, 1e-5);
}

TEST_F(TweenFixture, RotateModes) {
  // Beyond 360: 720 spins twice, a quarter of the way is half a turn.
  Rotate(T(), {0, 0, 720}, 1, RotateMode::kBeyond360)->SetEase(1);
  Step(0.125f);
  EXPECT_NEAR(T()->eulerAngles().z, 90, 1e-2);
  Step(0.125f);
  EXPECT_NEAR(T()->eulerAngles().z, 180, 1e-2);
  Step(0.25f, 3);
  EXPECT_NEAR(T()->eulerAngles().z, 0, 1e-2);
  // Shortest: 350 to 10 goes up through 0.
  T()->SetLocalEulerAngles({0, 0, 350});
  LocalRotate(T(), {0, 0, 10}, 1)->SetEase(1);
  // The turn is 20 degrees upwards, so halfway is 360, read back as 0; the long way round would
  // pass 180.
  Step(0.5f);
  EXPECT_NEAR(T()->localEulerAngles().z, 0, 1e-2);
  Step(0.5f);
  EXPECT_NEAR(T()->localEulerAngles().z, 10, 1e-2);
  // Adding about local axes: twice (0, 0, 90) is half a turn.
  T()->SetLocalEulerAngles({});
  LocalRotate(T(), {0, 0, 90}, 0.5f, RotateMode::kLocalAxisAdd);
  Step(0.5f);
  LocalRotate(T(), {0, 0, 90}, 0.5f, RotateMode::kLocalAxisAdd);
  Step(0.5f);
  EXPECT_NEAR(T()->localEulerAngles().z, 180, 1e-2);
  // About world axes with a tilted parent frame unchanged: the world rotation gains it.
  Rotate(T(), {0, 90, 0}, 0.5f, RotateMode::kWorldAxisAdd);
  Step(0.5f);
  // A world-axis turn multiplies from the left. On the right it would turn about the node's own y
  // axis, which the 180 degrees about z have flipped.
  EXPECT_TRUE(T()->rotation() == Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 180));
}

TEST_F(TweenFixture, SequenceWithInsertsIntervalsAndNestedCallbacks) {
  Sequence& s = *Tweens::NewSequence();
  s.SetEase(1);
  // One axis per tween, so each nested tween's progress can be read on its own from the shared
  // node.
  Tween& a = *LocalMoveAxis(T(), 0, 1, 1);
  Tween& b = *LocalMoveAxis(T(), 1, 1, 0.5f);
  Tween& c = *LocalMoveAxis(T(), 2, 1, 0.5f);
  a.SetEase(1);
  b.SetEase(1);
  c.SetEase(1).SetDelay(0.5f);
  std::vector<std::string> log;
  a.OnStart([&] { log.push_back("a start"); }).OnComplete([&] { log.push_back("a complete"); });
  b.OnStart([&] { log.push_back("b start"); }).OnComplete([&] { log.push_back("b complete"); });
  c.OnStart([&] { log.push_back("c start"); }).OnComplete([&] { log.push_back("c complete"); });
  s.OnComplete([&] { log.push_back("seq complete"); });
  ASSERT_TRUE(s.Append(&a));     // 0 .. 1
  s.AppendInterval(0.5f);        // 1 .. 1.5
  ASSERT_TRUE(s.Append(&c));     // 1.5 + 0.5 delay .. 2.5
  ASSERT_TRUE(s.Insert(0.25f, &b));  // 0.25 .. 0.75
  // b lies inside the time a covers, so inserting it does not lengthen the sequence.
  EXPECT_FLOAT_EQ(s.duration(), 2.5f);
  // At 0.5 s a is halfway, and so is b, which has run 0.25 of its 0.5 s.
  Step(0.5f);
  EXPECT_NEAR(T()->localPosition().x, 0.5f, 1e-5);
  EXPECT_NEAR(T()->localPosition().y, 0.5f, 1e-5);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start"}));
  Step(0.5f, 3);
  EXPECT_NEAR(T()->localPosition().z, 0.0f, 1e-5);  // c still in its delay
  Step(0.25f);
  EXPECT_NEAR(T()->localPosition().z, 0.5f, 1e-5);
  Step(0.25f);
  // a completes before b in the log although b ends earlier, at 0.75: both end within the frame
  // from 0.5 to 1 s, and nested tweens report in the sequence's order. The sequence itself
  // completes after its last child.
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "a complete", "b complete", "c start",
                                           "c complete", "seq complete"}));
  EXPECT_EQ(T()->localPosition(), Vector3(1, 1, 1));
}

TEST_F(TweenFixture, YoyoSequenceRunsItsTweensBackwardWithTheirCallbacks) {
  Sequence& s = *Tweens::NewSequence();
  s.SetEase(1).SetLoops(2, LoopType::kYoyo);
  Tween& a = *LocalMoveAxis(T(), 0, 1, 1);
  a.SetEase(1);
  int steps = 0, completes = 0;
  a.OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
  s.Append(&a);
  // 1 s completes the forward leg; the next second plays it in reverse, so the step callback fires
  // again when the tween gets back to its start.
  Step(0.5f, 2);
  EXPECT_EQ(completes, 1);
  Step(0.5f);
  EXPECT_NEAR(T()->localPosition().x, 0.5f, 1e-5);  // on the way back
  Step(0.5f);
  EXPECT_NEAR(T()->localPosition().x, 0.0f, 1e-5);
  EXPECT_EQ(steps, 2);  // forward end, then back at its start
}

TEST_F(TweenFixture, RestartSequenceLoopsRewindItsTweensSilently) {
  Sequence& s = *Tweens::NewSequence();
  s.SetEase(1).SetLoops(2);
  Tween& a = *LocalMoveAxis(T(), 0, 1, 1);
  a.SetEase(1);
  int starts = 0, completes = 0;
  a.OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
  s.Append(&a);
  // At 1.5 s the second loop is half done. The jump back to 0 between loops fires no start, so
  // starts stays at 1 while each pass adds a complete.
  Step(0.5f, 3);
  EXPECT_NEAR(T()->localPosition().x, 0.5f, 1e-5);
  EXPECT_EQ(completes, 1);
  Step(0.5f);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenFixture, SequenceRefusesCyclesAndUsedTweens) {
  halltest::LogCapture log;
  Tween& ran = *LocalMove(T(), {1, 0, 0}, 1);
  // Only ran gets a frame; the tweens made afterwards have not started, which a sequence requires
  // of what it takes in.
  Step(0.1f);
  Sequence& outer = *Tweens::NewSequence();
  Sequence& inner = *Tweens::NewSequence();
  EXPECT_TRUE(outer.Append(&inner));
  EXPECT_FALSE(inner.Append(&outer));  // its ancestor
  EXPECT_FALSE(inner.Append(&inner));  // itself
  Tween& t = *LocalMove(T(), {1, 0, 0}, 1);
  EXPECT_TRUE(inner.Append(&t));
  EXPECT_FALSE(outer.Append(&t));  // nested already
  EXPECT_FALSE(outer.Append(&ran));
  Tween* dead = LocalMove(T(), {1, 0, 0}, 1);
  dead->Kill();
  EXPECT_FALSE(outer.Append(dead));
  // One message per refusal: the ancestor, itself, the nested tween, the started one and the
  // killed one.
  EXPECT_EQ(log.Count("Sequence refuses a tween"), 5);
  // The nested ones go with their sequence.
  Handle<Tween> nested(&t);
  // t sits two levels down, in inner, so the kill must pass through the whole tree.
  outer.Kill();
  EXPECT_FALSE(nested);
}

TEST_F(TweenFixture, PathsThroughPoints) {
  for (PathType type : {PathType::kLinear, PathType::kCatmullRom}) {
    T()->SetPosition({});
    std::vector<int> waypoints;
    // The node's own position counts as the first point, so this path has two legs of length 1 and
    // reports waypoints 0, 1 and 2.
    auto* p = Path(T(), {{1, 0, 0}, {1, 1, 0}}, 2, type);
    p->SetEase(1);
    p->OnWaypointChange([&](int i) { waypoints.push_back(i); });
    Step(0.02f);
    EXPECT_EQ(waypoints, (std::vector<int>{0}));
    if (type == PathType::kLinear) {
      EXPECT_NEAR(p->length(), 2, 1e-5);
    }
    Step(0.98f);  // halfway along: the corner (constant speed over two equal legs)
    EXPECT_NEAR(T()->position().x, 1, type == PathType::kLinear ? 1e-4 : 0.05);
    EXPECT_NEAR(T()->position().y, 0, type == PathType::kLinear ? 1e-4 : 0.05);
    Step(1);
    EXPECT_EQ(T()->position(), Vector3(1, 1, 0));
    EXPECT_EQ(waypoints, (std::vector<int>{0, 1, 2}));
  }
  // A closed path ends on the first point.
  T()->SetPosition({0, 0, 0});
  std::vector<int> waypoints;
  auto* closed = Path(T(), {{2, 0, 0}, {2, 2, 0}}, 1);
  // Closing adds a leg back to the start, so the path has three legs and four waypoint reports.
  closed->SetOptions(true).OnWaypointChange([&](int i) { waypoints.push_back(i); });
  Step(0.5f, 2);
  EXPECT_EQ(T()->position(), Vector3(0, 0, 0));
  EXPECT_EQ(waypoints, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TweenFixture, PathOrientationModes) {
  struct Case { PathMode mode; Vector3 forward; };
  // Moving along +x and up: full 3D looks along the move, top-down drops the climb, the side
  // scroller turns about z only (its right axis follows the move).
  for (const Case& c : {Case{PathMode::kFull3D, Vector3(1, 1, 0).normalized()}, Case{PathMode::kTopDown2D, {1, 0, 0}}}) {
    T()->SetPosition({});
    T()->SetRotation(Quaternion::identity());
    auto* p = Path(T(), {{4, 4, 0}}, 1, PathType::kLinear, c.mode);
    p->SetEase(1);
    p->SetLookAt(0.1f);
    Step(0.25f);
    EXPECT_TRUE(T()->forward() == c.forward) << int(c.mode);
    p->Kill();
  }
  T()->SetPosition({});
  T()->SetRotation(Quaternion::identity());
  Path(T(), {{0, 3, 0}}, 1, PathType::kLinear, PathMode::kSideScroller2D)->SetLookAt(0.1f);
  Step(0.25f);
  // Moving straight up turns the right axis from +x to +y, which is 90 degrees about z.
  EXPECT_NEAR(T()->eulerAngles().z, 90, 1e-3);
  Tweens::KillAll();
  // Mode 0 never turns the node.
  T()->SetPosition({});
  T()->SetRotation(Quaternion::identity());
  Path(T(), {{0, 3, 0}}, 1, PathType::kLinear, PathMode::kIgnore)->SetLookAt(0.1f);
  Step(0.25f);
  EXPECT_TRUE(T()->rotation() == Quaternion::identity());
}

TEST_F(TweenFixture, AJumpLandsOnItsEndPoint) {
  // Two arcs of height 3 share 1 s, so one arc lasts 0.5 s and covers 2 units of x: its top is at
  // 0.25 s with x = 1, and it touches down at 0.5 s.
  Handle<Tween> jump(Jump(T(), {4, 0, 2}, 3, 2, 1));
  jump->SetEase(1);
  Step(0.25f);  // the top of the first arc
  EXPECT_NEAR(T()->position().y, 3, 1e-4);
  EXPECT_NEAR(T()->position().x, 1, 1e-4);
  Step(0.25f);
  EXPECT_NEAR(T()->position().y, 0, 1e-4);
  Step(0.25f, 2);
  EXPECT_EQ(T()->position(), Vector3(4, 0, 2));
  EXPECT_FLOAT_EQ(T()->position().y, 0);
  EXPECT_FALSE(jump);
}

TEST_F(TweenFixture, KillByTargetLeavesAFadeRunning) {
  Graphic* g = node_->AddComponent<Graphic>();
  // The fade's target is the graphic, not its node, so killing by node must pass it over.
  Handle<Tween> fade(Fade(g, 0, 1));
  Handle<Tween> move(LocalMove(T(), {1, 0, 0}, 1));
  Handle<Tween> scale(Scale(node_->transform(), {2, 2, 2}, 1));
  EXPECT_EQ(Tweens::Kill(node_), 2);  // the node and its transform are one target
  EXPECT_FALSE(move);
  EXPECT_FALSE(scale);
  ASSERT_TRUE(fade);
  Step(0.5f);
  EXPECT_LT(g->color().a, 1.0f);
  EXPECT_EQ(Tweens::Pause(g), 1);
  EXPECT_FALSE(fade->IsPlaying());
  EXPECT_EQ(Tweens::Play(g), 1);
  EXPECT_EQ(Tweens::KillAll(), 1);
}

TEST_F(TweenFixture, ATargetDestroyedMidTweenKillsTheTween) {
  Node* other = Node::New("other");
  bool killed = false;
  Handle<Tween> h(LocalMove(other->transform(), {1, 0, 0}, 1));
  h->OnKill([&] { killed = true; });
  Step(0.25f);
  Object::DestroyImmediate(other);
  Step(0.25f);  // under ASan: the tween must not touch the freed transform
  EXPECT_TRUE(killed);
  EXPECT_FALSE(h);
  // A material going away the same way.
  auto mat = std::make_shared<Material>("UI/Default");
  // The tween gets a bare pointer and no share in the ownership, so the reset below destroys the
  // material under it.
  Handle<Tween> tint(MaterialColor(mat.get(), Color::red(), 1));
  Step(0.25f);
  mat.reset();
  Step(0.25f);
  EXPECT_FALSE(tint);
}

TEST_F(TweenFixture, CallbacksMayKillAndMakeTweens) {
  Handle<Tween> other(LocalMove(T(), {0, 1, 0}, 5));
  Handle<Tween> self;
  Handle<Tween> made;
  self = LocalMove(T(), {1, 0, 0}, 1);
  self->OnUpdate([&] {
    // The callback goes on after killing its own tween, so its captures must stay alive until it
    // returns.
    self->Kill();
    other->Kill();
    made = LocalMoveAxis(T(), 2, 1, 1);
  });
  Step(0.1f);
  EXPECT_FALSE(self);
  EXPECT_FALSE(other);
  ASSERT_TRUE(made);
  EXPECT_EQ(T()->localPosition().z, 0.0f);  // made during the pass: the next pass moves it
  Step(0.1f);
  EXPECT_GT(T()->localPosition().z, 0.0f);
}

TEST_F(TweenFixture, AThrowingCallbackIsLoggedAndThePassGoesOn) {
  halltest::LogCapture log;
  Handle<Tween> bad(LocalMoveAxis(T(), 0, 1, 1));
  bad->SetEase(1).OnUpdate([] { throw std::runtime_error("boom"); });
  Handle<Tween> good(LocalMoveAxis(T(), 1, 1, 1));
  good->SetEase(1);
  Step(0.5f);
  EXPECT_EQ(log.Count("Tween callback failed: boom"), 1);
  EXPECT_NEAR(T()->localPosition().x, 0.5f, 1e-5);  // its own state advanced
  EXPECT_NEAR(T()->localPosition().y, 0.5f, 1e-5);
}

TEST_F(TweenFixture, TimeScaleZeroWithAndWithoutIndependence) {
  Time::SetTimeScale(0);
  Tween& scaled = *LocalMoveAxis(T(), 0, 1, 1);
  Tween& free = *LocalMoveAxis(T(), 1, 1, 1);
  scaled.SetEase(1);
  // The second argument makes the tween ignore the time scale.
  free.SetEase(1).SetUpdate(UpdateKind::kNormal, true);
  Step(0.5f);
  EXPECT_EQ(T()->localPosition().x, 0.0f);
  EXPECT_NEAR(T()->localPosition().y, 0.5f, 1e-5);
}

TEST_F(TweenFixture, UpdateKindsAndTheirPasses) {
  Time::SetFixedDeltaTime(0.05f);
  float values[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    // k is captured by value because it changes with the loop, values by reference because the
    // tween writes to it.
    Tween* t = To([&values, k] { return values[k]; }, [&values, k](const float& v) { values[k] = v; }, 1.0f, 1);
    t->SetEase(1).SetUpdate(static_cast<UpdateKind>(k));
  }
  Step(0.1f);
  EXPECT_NEAR(values[0], 0.1f, 1e-5);
  EXPECT_NEAR(values[1], 0.1f, 1e-5);
  EXPECT_NEAR(values[2], 0.1f, 1e-5);  // two fixed steps of 0.05
  // The engine's step leaves the fourth kind alone; it moves on the explicit Tweens::Update below.
  EXPECT_EQ(values[3], 0.0f);
  Tweens::Update(0.3f, 0.3f);
  EXPECT_NEAR(values[3], 0.3f, 1e-5);
}

TEST_F(TweenFixture, LoopsDelaysAndDurationsOutsideTheirRanges) {
  struct Case { int loops; int want; };
  // 0 and -5 fall back to a single loop, while -1 is kept as it is.
  for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{-1, -1}, Case{3, 3}}) {
    Tween& t = *LocalMove(T(), {1, 0, 0}, 1);
    t.SetLoops(c.loops);
    EXPECT_EQ(t.loops(), c.want) << c.loops;
    t.Kill();
  }
  Tween& t = *LocalMove(T(), {1, 0, 0}, -3);
  t.SetDelay(NAN);
  EXPECT_EQ(t.duration(), 0.0f);
  EXPECT_EQ(t.delay(), 0.0f);
  Record(t);
  T()->SetLocalPosition({});
  Step(0.02f);  // a zero-length tween runs one pass and fires its callbacks
  EXPECT_EQ(events_, (Events{"play", "start", "update", "step", "complete", "kill"}));
  EXPECT_EQ(T()->localPosition(), Vector3(1, 0, 0));
  T()->SetLocalPosition({});
  LocalMoveAxis(T(), 0, 1, 1)->SetEase(77);  // above 35: linear
  Step(0.25f);
  EXPECT_NEAR(T()->localPosition().x, 0.25f, 1e-5);
}

TEST_F(TweenFixture, IntegerFromAndSnapping) {
  std::vector<int> seen;
  int value = 0;
  // Linear from 0 to 4 gains 0.5 a frame: 1.5 and 2.5 both round to 2, 0.5 to 0 and 3.5 to 4. The
  // setter runs each frame, even when the rounded value has not changed.
  To([&] { return value; }, [&](int v) { value = v; seen.push_back(v); }, 4, 1)->SetEase(1);
  Step(0.125f, 8);  // 0.5, 1.0, 1.5, ... rounded half to even
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 2, 3, 4, 4}));
  T()->SetLocalPosition({5, 0, 0});
  auto* from = LocalMove(T(), {1, 0, 0}, 1);
  from->SetEase(1);
  // From swaps the ends: the node jumps to 1 and travels back to 5, so halfway is 3.
  from->From();
  EXPECT_EQ(T()->localPosition(), Vector3(1, 0, 0));  // jumps to the from value at once
  Step(0.5f);
  EXPECT_NEAR(T()->localPosition().x, 3, 1e-5);
  Step(0.5f);
  EXPECT_NEAR(T()->localPosition().x, 5, 1e-5);
  T()->SetLocalPosition({});
  auto* snap = LocalMove(T(), {10, 0, 0}, 1, true);
  snap->SetEase(1);
  // 0.33 of 10 is 3.3, which snapping rounds to a whole 3.
  Step(0.33f);
  EXPECT_EQ(T()->localPosition().x, 3.0f);
}

TEST_F(TweenFixture, DefaultsApplyToLaterTweens) {
  Tween& before = *LocalMove(T(), {1, 0, 0}, 1);
  EXPECT_EQ(before.ease(), 6);
  EXPECT_TRUE(before.autoKill());
  // Defaults are taken into a tween when it is made, so before keeps its old settings.
  Tweens::defaults().independent = true;
  Tweens::defaults().updateKind = UpdateKind::kLate;
  Tweens::defaults().autoKill = false;
  Tween& after = *LocalMove(T(), {1, 0, 0}, 1);
  EXPECT_TRUE(after.independent());
  EXPECT_EQ(after.updateKind(), UpdateKind::kLate);
  EXPECT_FALSE(before.independent());
  // The reference before must not be used after this: its tween completes at 1 s and is
  // auto-killed, while after completes but stays active.
  Step(0.5f, 2);
  EXPECT_TRUE(after.IsComplete());
  EXPECT_TRUE(after.IsActive());
}

}  // namespace
