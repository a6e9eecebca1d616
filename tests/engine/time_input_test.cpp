/*
 * Drives the engine frame by frame with made-up frame times and input, then compares the static
 * Time, Input, Application, Screen and Video state with worked-out values. Input is fed between
 * frames and taken in by engine.Step(), so the usual order is feed, step, check. Probes added to
 * nodes put entries such as "n:FixedUpdate" into the events list, and counting those entries gives
 * the number of fixed steps. State carries over from one frame to the next, so events is cleared
 * or the engine reset before a new count.
 */
#include <limits>

#include "Probe.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Video.h"

namespace enginetest {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::Time;

// The fixed step is 0.02 s, and a frame runs as many whole steps as its scaled time holds: 0.1 at
// scale 0.5 adds 0.05, which gives two steps and leaves 0.01 waiting.
TEST_F(EngineTest, FixedStepsPerFrame) {
  struct Row {
    float dt, timeScale;
    int want;
  } rows[] = {{0.02f, 1, 1}, {0.01f, 1, 0}, {0.05f, 1, 2}, {0.1f, 1, 5}, {0.1f, 0, 0}, {0.1f, 0.5f, 2}};
  for (const Row& r : rows) {
    engine.Reset();
    events.clear();
    AddProbe(engine::Node::New("n"), "n");
    Time::SetTimeScale(r.timeScale);
    engine.Step(r.dt);
    EXPECT_EQ(std::count(events.begin(), events.end(), "n:FixedUpdate"), r.want) << r.dt << " x" << r.timeScale;
  }
  // Remainders carry over: three frames of 0.01 give one step.
  engine.Reset();
  // Reset() must also put the time scale back to 1. The last row left 0.5, at which three frames
  // of 0.01 would add up to 0.015, less than one step.
  events.clear();
  AddProbe(engine::Node::New("n"), "n");
  for (int i = 0; i < 3; ++i) engine.Step(0.01f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "n:FixedUpdate"), 1);
}

TEST_F(EngineTest, ClocksFollowScaleAndFakeRealtime) {
  engine.Step(0.1f);
  // The second frame runs at scale 0, so it adds to the unscaled clock (0.1 + 0.1 = 0.2) while
  // time() stays at 0.1. It still counts in frameCount().
  Time::SetTimeScale(0);
  engine.Step(0.1f);
  EXPECT_EQ(Time::frameCount(), 2);
  EXPECT_FLOAT_EQ(Time::time(), 0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.2f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.2f);
  // A new realtime source takes effect on the next read, with no step between; up to here the
  // realtime clock equalled the sum of the unscaled frame times.
  Time::SetRealtimeSource([] { return 42.0; });
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 42.0f);
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0);
  Time::SetTargetFrameRate(30);
  EXPECT_EQ(Time::targetFrameRate(), 30);
}

TEST_F(EngineTest, DeltaTimeInsideFixedStepIsFixedDelta) {
  // -1 is no possible delta, so a probe that never ran would fail the check below.
  float seen = -1;
  AddProbe(engine::Node::New("n"), "n")->on["FixedUpdate"] = [&](Probe&) { seen = Time::deltaTime(); };
  engine.Step(0.05f);
  // The 0.05 frame runs two fixed steps. During them deltaTime() reads 0.02, and after the frame
  // it reads 0.05 again, so the value has to be switched for the fixed phase and put back.
  EXPECT_FLOAT_EQ(seen, 0.02f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

// Down and up report a change within the frame, not the current state. A tap pressed and released
// between two steps ends up not held, yet must show both flags, or a script would miss it.
TEST_F(EngineTest, KeyDownAndUpOnlyInTheFrameOfTheChange) {
  struct Frame {
    std::function<void()> feed;
    bool held, down, up;
  } frames[] = {
      {[] { Input::Press(KeyCode::Escape); }, true, true, false},
      {[] {}, true, false, false},
      {[] { Input::Press(KeyCode::Escape); }, true, false, false},  // repeat press: no new down
      {[] { Input::Release(KeyCode::Escape); }, false, false, true},
      {[] {}, false, false, false},
      {[] { Input::Press(KeyCode::Escape); Input::Release(KeyCode::Escape); }, false, true, true},  // tap
  };
  int i = 0;
  bool prevHeld = false;
  for (const Frame& f : frames) {
    f.feed();
    // Checked between feed and step: fed events wait for the step, so the old state must still
    // show. prevHeld has to be compared before it takes over this row's value.
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), prevHeld) << "taken in at the input phase only, frame " << i;
    prevHeld = f.held;
    engine.Step(0.02f);
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), f.held) << i;
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), f.down) << i;
    EXPECT_EQ(Input::GetKeyUp("escape"), f.up) << i;
    ++i;
  }
}

// Position and held buttons persist from frame to frame, while wheel movement is summed within a
// frame and then starts from zero: 1 + 2 gives 3 in the second row, and the third row expects
// none.
TEST_F(EngineTest, MouseButtonsPositionAndWheelPerFrame) {
  struct Frame {
    std::function<void()> feed;
    bool held, down, up;
    engine::Vector2 position, wheel;
  } frames[] = {
      {[] { Input::MouseMove({10, 20}); Input::MouseButton(0, true); }, true, true, false, {10, 20}, {}},
      {[] { Input::MouseWheel({0, 1}); Input::MouseWheel({0, 2}); }, true, false, false, {10, 20}, {0, 3}},
      {[] { Input::MouseMove({30, 5}); Input::MouseButton(0, false); }, false, false, true, {30, 5}, {}},
      {[] { Input::MouseButton(0, true); Input::MouseButton(0, false); }, false, true, true, {30, 5}, {}},  // tap
      {[] { Input::MouseButton(7, true); Input::MouseButton(-1, true); }, false, false, false, {30, 5}, {}},
  };
  int i = 0;
  for (const Frame& f : frames) {
    f.feed();
    engine.Step(0.02f);
    EXPECT_EQ(Input::GetMouseButton(0), f.held) << i;
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down) << i;
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up) << i;
    EXPECT_EQ(Input::mousePosition(), f.position) << i;
    EXPECT_EQ(Input::mouseScrollDelta(), f.wheel) << i;
    // The last row presses buttons 7 and -1; they must be dropped without disturbing button 0.
    EXPECT_FALSE(Input::GetMouseButton(7) || Input::GetMouseButtonDown(-1)) << i;
    ++i;
  }
}

// Names match without regard to case, as "Return" and "Z" show. "f13" is beyond the known function
// keys and "f01" has a leading zero, so both give nullopt, as does the shortened "escap".
TEST(Input, KeyNames) {
  struct Row {
    const char* name;
    std::optional<KeyCode> key;
  } rows[] = {{"escape", KeyCode::Escape}, {"Return", KeyCode::Return}, {"space", KeyCode::Space},
              {"a", KeyCode::A},           {"Z", KeyCode::Z},           {"0", KeyCode::Alpha0},
              {"9", KeyCode::Alpha9},      {"up", KeyCode::UpArrow},    {"left", KeyCode::LeftArrow},
              {"f12", KeyCode::F12},       {"f13", std::nullopt},       {"f01", std::nullopt},
              {"", std::nullopt},          {"escap", std::nullopt}};
  for (const Row& r : rows) EXPECT_EQ(engine::KeyCodeFromName(r.name), r.key) << r.name;
  EXPECT_STREQ(engine::KeyCodeName(KeyCode::LeftArrow), "left");
  // A name that matches no key reads as a key not held, so a misspelled name gives false and not
  // an error.
  EXPECT_FALSE(Input::GetKey("no such key"));
}

// Scripts pass key codes as plain numbers: one outside the table is no key at all.
TEST_F(EngineTest, KeyCodesOutsideTheTableAreNoKeys) {
  // The values lie below the table, just past its end (Count) and far past it. They go through
  // Press() and Step() as well as the queries, since a code could be used as an index in either
  // place.
  for (int code : {-1, static_cast<int>(KeyCode::Count), 500, 1 << 30}) {
    const auto key = static_cast<KeyCode>(code);
    Input::Press(key);
    engine.Step(0.02f);
    EXPECT_FALSE(Input::GetKey(key)) << code;
    EXPECT_FALSE(Input::GetKeyDown(key)) << code;
    EXPECT_FALSE(Input::GetKeyUp(key)) << code;
    EXPECT_STREQ(engine::KeyCodeName(key), "") << code;
  }
  // The presses must not have left a trace in the overall state either.
  EXPECT_FALSE(Input::anyKey());
}

// A time scale or frame time that is no finite number would leave the clocks NaN for good,
// or make the fixed-step catch-up endless.
TEST_F(EngineTest, NonFiniteTimeScaleAndFrameTimeCountAsZero) {
  AddProbe(engine::Node::New("n"), "n");
  engine.Step(0.1f);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (float scale : {nan, inf, -inf}) {
    Time::SetTimeScale(scale);
    EXPECT_EQ(Time::timeScale(), 0) << scale;
    engine.Step(0.1f);
  }
  Time::SetTimeScale(1);
  // The three frames at a rejected scale added 0.3 to the unscaled clock and nothing to time().
  // These two add nothing to either, hence 0.4 and 0.1 below.
  for (float dt : {nan, inf}) engine.Step(dt);
  EXPECT_FLOAT_EQ(Time::time(), 0.1f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.4f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.4f);
  // Drops the five steps of the first frame. The five counted next belong to the last frame alone,
  // which shows that the odd frames left no backlog of steps.
  events.clear();
  engine.Step(0.1f);
  EXPECT_FLOAT_EQ(Time::time(), 0.2f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "n:FixedUpdate"), 5);
}

// A step too small to move the fixed clock, or a vast scale, must still let the frame end.
TEST_F(EngineTest, FixedStepAndTimeScaleAreBoundedSoAFrameEnds) {
  AddProbe(engine::Node::New("n"), "n");
  Time::SetFixedDeltaTime(1e-30f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), Time::kMinFixedDeltaTime);
  engine.Step(10.0f);  // hangs without the floor: 10 + 1e-30 == 10
  engine.Step(0.01f);
  // The two frames add 10.01 s, so 100100 steps mean a floor of 0.0001 s. The count is exact:
  // rounding may not lose or add a step over this many.
  EXPECT_EQ(std::count(events.begin(), events.end(), "n:FixedUpdate"), 100100);
  Time::SetFixedDeltaTime(0.02f);
  Time::SetTimeScale(1e30f);
  EXPECT_FLOAT_EQ(Time::timeScale(), Time::kMaxTimeScale);
  events.clear();
  engine.Step(0.1f);
  // 500 steps of 0.02 s are 10 s of game time from a 0.1 s frame, which puts the scale cap at 100.
  EXPECT_EQ(std::count(events.begin(), events.end(), "n:FixedUpdate"), 500);
}

TEST_F(EngineTest, TouchPhasesAndMultiTouchSwitch) {
  Input::TouchDown(1, {10, 10});
  engine.Step(0.02f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
  Input::TouchMove(1, {15, 10});
  Input::TouchDown(2, {50, 50});
  engine.Step(0.02f);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  // The delta is the distance since the frame before: 15 - 10 = 5.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vector2(5, 0));
  engine.Step(0.02f);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
  Input::TouchUp(1, {15, 10});
  Input::TouchCancel(2);
  engine.Step(0.02f);
  // Lifted and cancelled touches stay in the list for one more frame so that scripts can see the
  // final phase; the next step removes them.
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Canceled);
  engine.Step(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);

  Input::SetMultiTouchEnabled(false);
  Input::TouchDown(3, {1, 1});
  Input::TouchDown(4, {2, 2});  // a second finger is ignored
  engine.Step(0.02f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(EngineTest, ApplicationScreenAndVideoDefaults) {
  using engine::Application;
  using engine::Screen;
  EXPECT_EQ(Application::platform(), engine::RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::isEditor());
  EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::ViaLocalArea);
  Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
  EXPECT_TRUE(Application::isEditor());
  Application::SetPersistentDataPath("/tmp/x/");
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/x");
  // Quit() raises a request for whoever runs the loop to read; the engine can still be stepped, as
  // the video part below does.
  Application::Quit();
  EXPECT_TRUE(engine.quitRequested());

  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  // A fresh screen is opaque black, whereas a read outside it gives alpha 0, so the two results
  // can be told apart.
  EXPECT_EQ(Screen::GetPixel(0, 0), engine::Color32(0, 0, 0, 255));
  Screen::SetResolution(4, 2, false);
  EXPECT_EQ(Screen::pixels().size(), 8u);
  Screen::SetPixel(3, 1, {1, 2, 3, 4});
  // Rows lie one after another: y * width + x = 1 * 4 + 3 = 7, the last of the eight pixels.
  EXPECT_EQ(Screen::pixels()[7], engine::Color32(1, 2, 3, 4));
  Screen::SetPixel(4, 0, {9, 9, 9, 9});  // outside: ignored
  EXPECT_EQ(Screen::GetPixel(4, 0), engine::Color32(0, 0, 0, 0));
  Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);

  using engine::Video;
  Video::SetClipDuration("Logo.mp4", 0.5f);
  Video::Play("Logo.mp4", {true, engine::Color::black(), true});
  engine.Step(0.25f);
  EXPECT_TRUE(Video::isPlaying());
  // The second 0.25 s frame reaches the clip's 0.5 s exactly, and at that moment it already counts
  // as finished.
  engine.Step(0.25f);
  EXPECT_FALSE(Video::isPlaying());
  Video::Play("unknown.mp4");
  EXPECT_FALSE(Video::isPlaying());  // unknown clips last 0 s
  // plays() records the unknown clip too, with the clock at its start: 0.5 after the two frames.
  ASSERT_EQ(Video::plays().size(), 2u);
  EXPECT_EQ(Video::plays()[0].clip, "Logo.mp4");
  EXPECT_TRUE(Video::plays()[0].options.controlsHidden);
  EXPECT_FLOAT_EQ(Video::plays()[1].startedAt, 0.5f);
}

}  // namespace
}  // namespace enginetest
