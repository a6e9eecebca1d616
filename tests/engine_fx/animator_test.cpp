// The animator on controllers built in code and read from JSON.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflection.h"
#include "engine/StateBehaviour.h"
#include "engine/Time.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

std::vector<std::string>* g_calls = nullptr;

// Records its calls as "<enter|update|exit> <state> <normalised time>".
class Recorder : public StateBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { Note("enter", s); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
    if (!quiet) Note("update", s);
    if (fail) throw std::runtime_error("boom");
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s) override { Note("exit", s); }
  std::string tag;
  bool quiet = false;
  bool fail = false;

 private:
  void Note(const char* what, const AnimatorStateInfo& s) {
    if (g_calls) g_calls->push_back(std::string(what) + " " + std::string(s.name) + " " + std::to_string(s.normalizedTime).substr(0, 4) + tag);
  }
};

// Sets the bool "b" once its state is half way through.
class HalfwaySetter : public StateBehaviour {
 public:
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s) override {
    if (s.normalizedTime >= 0.5f) a.SetBool("b", true);
  }
};

// On its first update, makes another animator on the same controller, which joins the
// animation phase in the middle of its pass.
class Spawner : public StateBehaviour {
 public:
  void OnStateUpdate(Animator& a, const AnimatorStateInfo&) override {
    if (spawned) return;
    spawned = Node::New("Spawned")->AddComponent<Animator>();
    spawned->SetController(a.controller());
  }
  Animator* spawned = nullptr;
};

// Collects the clip events its node receives.
class EventSink : public Behaviour {
 public:
  void Hit(const std::any& arg) {
    std::string text = "hit@" + std::to_string(Time::frameCount());
    if (auto* s = std::any_cast<std::string>(&arg)) text += " " + *s;
    if (auto* i = std::any_cast<int>(&arg)) text += " " + std::to_string(*i);
    events.push_back(text);
    if (fail) throw std::runtime_error("sink broke");
  }
  std::vector<std::string> events;
  bool fail = false;
};

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    StateBehaviours::Declare<HalfwaySetter>("HalfwaySetter");
    StateBehaviours::Declare<Spawner>("Spawner");
    StateBehaviours::Declare<Recorder>("Recorder").Field("tag", &Recorder::tag).Field("quiet", &Recorder::quiet);
    Reflection::Declare<EventSink>("EventSink").Message("Hit", &EventSink::Hit);
    g_calls = &calls;
    node = Node::New("Hero");
  }
  ~AnimatorTest() override { g_calls = nullptr; }

  // Parameters f (float), i (int), b (bool), t (trigger); clips "walk" (1 s, looping) and
  // "jump" (1 s, held); layer 0 with states Idle (no clip), Walk, Jump.
  std::shared_ptr<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>("hero");
    c->AddParameter({"f", AnimatorParameterType::Float});
    c->AddParameter({"i", AnimatorParameterType::Int});
    c->AddParameter({"b", AnimatorParameterType::Bool});
    c->AddParameter({"t", AnimatorParameterType::Trigger});
    c->AddParameter({"mult", AnimatorParameterType::Float, 1});
    c->AddClip(std::make_shared<AnimationClip>("walk", 1.0f, true));
    c->AddClip(std::make_shared<AnimationClip>("jump", 1.0f, false));
    c->AddLayer("Base");
    c->AddState(0, {"Idle"});
    c->AddState(0, {"Walk", 0});
    AnimatorState jump{"Jump", 1};
    jump.speedParameter = 4;
    c->AddState(0, jump);
    return c;
  }
  Animator* Start(std::shared_ptr<AnimatorController> c) {
    std::string error;
    EXPECT_TRUE(c->Finish(error)) << error;
    animator = node->AddComponent<Animator>();
    animator->SetController(std::move(c));
    return animator;
  }
  std::string State() const { return std::string(animator->GetCurrentStateInfo(0).name); }
  float Time0() const { return animator->GetCurrentStateInfo(0).normalizedTime; }
  void Frame(float dt = 0.25f) { eng.Step(dt); }

  Engine eng;
  Node* node = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> calls;
};

TEST_F(AnimatorTest, EachConditionKindGatesItsTransition) {
  struct Case {
    const char* name;
    AnimatorConditionMode mode;
    int parameter;
    float threshold;
    void (*set)(Animator&);
    bool fires;
  } cases[] = {
      {"if bool", AnimatorConditionMode::If, 2, 0, [](Animator& a) { a.SetBool("b", true); }, true},
      {"if unset", AnimatorConditionMode::If, 2, 0, [](Animator&) {}, false},
      {"ifNot", AnimatorConditionMode::IfNot, 2, 0, [](Animator&) {}, true},
      {"greater", AnimatorConditionMode::Greater, 0, 0.5f, [](Animator& a) { a.SetFloat("f", 0.6f); }, true},
      {"greater equal", AnimatorConditionMode::Greater, 0, 0.5f, [](Animator& a) { a.SetFloat("f", 0.5f); }, false},
      {"less", AnimatorConditionMode::Less, 0, 0.5f, [](Animator& a) { a.SetFloat("f", 0.4f); }, true},
      {"equals", AnimatorConditionMode::Equals, 1, 3, [](Animator& a) { a.SetInteger("i", 3); }, true},
      {"equals other", AnimatorConditionMode::Equals, 1, 3, [](Animator& a) { a.SetInteger("i", 2); }, false},
      {"notEqual", AnimatorConditionMode::NotEqual, 1, 3, [](Animator& a) { a.SetInteger("i", 2); }, true},
      {"int greater", AnimatorConditionMode::Greater, 1, 1, [](Animator& a) { a.SetInteger("i", 2); }, true},
      {"trigger", AnimatorConditionMode::If, 3, 0, [](Animator& a) { a.SetTrigger("t"); }, true},
  };
  for (const Case& c : cases) {
    Node* n = Node::New(c.name);
    auto ctl = Controller();
    ctl->AddTransition(0, {0, 1, std::nullopt, {{c.mode, c.parameter, c.threshold}}});
    std::string error;
    ASSERT_TRUE(ctl->Finish(error)) << error;
    auto* a = n->AddComponent<Animator>();
    a->SetController(ctl);
    c.set(*a);
    Frame();
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, c.fires ? "Walk" : "Idle") << c.name;
    Object::DestroyImmediate(n);
  }
}

TEST_F(AnimatorTest, TriggersAreConsumedAndAnyStateFiresOncePerFrame) {
  auto c = Controller();
  // Any state -> Walk on the trigger; Walk -> Idle on "b" (set below).
  c->AddTransition(0, {-1, 1, std::nullopt, {{AnimatorConditionMode::If, 3, 0}}});
  c->AddTransition(0, {1, 0, std::nullopt, {{AnimatorConditionMode::If, 2, 0}}});
  c->layers()[0].states[1].behaviours.push_back({"Recorder", Json::Object()});
  Start(c);
  Frame();
  animator->SetTrigger("t");
  Frame();
  EXPECT_EQ(State(), "Walk");
  EXPECT_FALSE(animator->GetBool("t"));  // consumed by the transition
  Frame();
  EXPECT_EQ(State(), "Walk");
  EXPECT_EQ(Time0(), 0.25f);  // not re-entered: the trigger was used up
  // Trigger and bool together: the any-state transition wins this frame, and only once.
  animator->SetTrigger("t");
  animator->SetBool("b", true);
  calls.clear();
  Frame();
  EXPECT_EQ(State(), "Walk");
  EXPECT_EQ(calls, (std::vector<std::string>{"update Walk 0.50", "exit Walk 0.50", "enter Walk 0.00"}));
  Frame();
  EXPECT_EQ(State(), "Idle");  // the next frame the bool's transition fires
}

// A layer whose transitions found nothing to fire still hears of every parameter change:
// a trigger consumed by another layer's timed transition, a bool set by a state behaviour.
TEST_F(AnimatorTest, AWaitingLayerSeesTriggersConsumedElsewhereAndParametersSetByCallbacks) {
  auto c = Controller();
  c->AddTransition(0, {0, 1, 0.5f, {{AnimatorConditionMode::If, 3, 0}}});  // Idle -> Walk at 0.5 on t
  c->AddLayer("Upper");
  c->AddState(1, {"Rest"});
  AnimatorState wave{"Wave"};
  wave.behaviours.push_back({"HalfwaySetter", Json::Object()});
  c->AddState(1, wave);
  c->AddTransition(1, {0, 1, std::nullopt, {{AnimatorConditionMode::IfNot, 3, 0}}});  // Rest -> Wave once t is gone
  c->AddTransition(1, {1, 0, std::nullopt, {{AnimatorConditionMode::If, 2, 0}}});     // Wave -> Rest on b
  Start(c);
  animator->SetTrigger("t");
  const char* expected[][2] = {{"Idle", "Rest"}, {"Walk", "Wave"}, {"Walk", "Wave"}, {"Walk", "Rest"}};
  for (int f = 0; f < 4; ++f) {
    Frame();
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, expected[f][0]) << "frame " << f;
    EXPECT_EQ(animator->GetCurrentStateInfo(1).name, expected[f][1]) << "frame " << f;
  }
}

TEST_F(AnimatorTest, NormalisedTimeRisesPastOneAndOverLoopsAndRunsBackHeldAtZero) {
  auto c = Controller();
  c->layers()[0].defaultState = 2;  // Jump: held clip with speed multiplier "mult"
  Start(c);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_FLOAT_EQ(Time0(), 1.5f);  // past 1 on a held clip
  EXPECT_FALSE(animator->GetCurrentStateInfo(0).loop);
  animator->SetFloat("mult", -2);
  Frame();
  EXPECT_FLOAT_EQ(Time0(), 1.0f);
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(Time0(), 0.0f);  // held at 0
  animator->Play("Walk");
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_FLOAT_EQ(Time0(), 2.25f);  // into the third loop
  animator->SetSpeed(2);
  Frame();
  EXPECT_FLOAT_EQ(Time0(), 2.75f);
  // Unscaled time ignores the time scale.
  Time::SetTimeScale(0);
  Frame();
  EXPECT_FLOAT_EQ(Time0(), 2.75f);
  animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  Frame();
  EXPECT_FLOAT_EQ(Time0(), 3.25f);
}

TEST_F(AnimatorTest, PlaybackStandsStillWithForcedTimeAndNoTransitions) {
  auto c = Controller();
  c->AddTransition(0, {1, 0, 0.5f, {}});
  c->layers()[0].defaultState = 1;
  Start(c);
  animator->SetPlaybackMode(true);
  Frame();
  EXPECT_EQ(Time0(), 0.0f);
  animator->ForceNormalizedTime(0.75f);
  Frame();
  EXPECT_EQ(State(), "Walk");  // past the exit time, but nothing fires in playback
  EXPECT_EQ(Time0(), 0.75f);
  animator->SetPlaybackMode(false);
  Frame();
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesOnEveryLoopAndOnceOnAHeldClip) {
  auto c = Controller();
  c->clips()[0]->AddEvent({0.0f, "Hit", std::string("start")});
  c->clips()[0]->AddEvent({0.5f, "Hit", 7});
  c->clips()[1]->AddEvent({1.0f, "Hit", std::string("end")});
  c->layers()[0].defaultState = 1;
  auto* sink = node->AddComponent<EventSink>();
  Start(c);
  for (int i = 0; i < 8; ++i) Frame();  // two loops of walk
  EXPECT_EQ(sink->events, (std::vector<std::string>{"hit@1 start", "hit@2 7", "hit@4 start", "hit@6 7", "hit@8 start"}));
  sink->events.clear();
  animator->Play("Jump");
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(sink->events, (std::vector<std::string>{"hit@12 end"}));  // held: once
  // A throwing receiver is logged and the animator goes on; a missing receiver is reported.
  halltest::LogCapture logs;
  sink->fail = true;
  animator->Play("Walk");
  Frame();
  Frame();
  EXPECT_TRUE(logs.Contains("Message 'Hit' to 'Hero' failed: sink broke"));
  EXPECT_FLOAT_EQ(Time0(), 0.5f);
  Object::DestroyImmediate(sink);
  Frame();
  Frame();
  EXPECT_TRUE(logs.Contains("Message 'Hit' sent to 'Hero' has no receiver"));
}

TEST_F(AnimatorTest, BehavioursGetEnterUpdateExitInOrderWithTheirTimes) {
  auto c = Controller();
  Json fields = Json::Object();
  fields.Set("tag", Json(std::string("#1")));
  c->layers()[0].states[1].behaviours.push_back({"Recorder", fields});
  c->layers()[0].states[1].behaviours.push_back({"Recorder", Json::Object()});
  c->layers()[0].states[2].behaviours.push_back({"Recorder", Json::Object()});
  c->AddTransition(0, {1, 2, 0.5f, {}});
  c->layers()[0].defaultState = 1;
  Start(c);
  Frame();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"enter Walk 0.00#1", "enter Walk 0.00", "update Walk 0.25#1", "update Walk 0.25",
                                             "update Walk 0.50#1", "update Walk 0.50", "exit Walk 0.50#1", "exit Walk 0.50",
                                             "enter Jump 0.00"}));
  EXPECT_EQ(animator->GetBehaviours<Recorder>().size(), 3u);
  EXPECT_EQ(animator->GetBehaviours<Recorder>()[0]->tag, "#1");
  // Play leaves the state at the next animation phase, then enters the new one.
  calls.clear();
  animator->Play("Walk", 0, 0.5f);
  EXPECT_EQ(State(), "Walk");  // seen at once
  Frame();
  EXPECT_EQ(calls[0], "exit Jump 0.00");
  EXPECT_EQ(calls[1], "enter Walk 0.50#1");
  // A throwing behaviour is logged and the rest go on.
  halltest::LogCapture logs;
  animator->Play("Walk");
  animator->GetBehaviours<Recorder>()[0]->fail = true;
  calls.clear();
  Frame();
  EXPECT_TRUE(logs.Contains("State behaviour 'Recorder' of 'Hero' failed: boom"));
  EXPECT_EQ(calls, (std::vector<std::string>{"exit Jump 0.00", "enter Walk 0.00#1", "enter Walk 0.00", "update Walk 0.25#1",
                                             "update Walk 0.25"}));
}

TEST_F(AnimatorTest, ClipsParametersAndReEnabling) {
  auto c = Controller();
  c->AddTransition(0, {0, 1, std::nullopt, {{AnimatorConditionMode::Greater, 1, 0}}});
  Start(c);
  ASSERT_EQ(animator->clips().size(), 2u);
  EXPECT_EQ(animator->clips()[1]->name(), "jump");
  EXPECT_EQ(animator->clips()[1]->length(), 1.0f);
  halltest::LogCapture logs;
  animator->SetFloat("nope", 1);
  animator->SetFloat("nope", 2);
  EXPECT_EQ(animator->GetFloat("i"), 0.0f);  // an int read as a float
  EXPECT_EQ(logs.Count("parameter 'nope' does not exist"), 1);  // once per name
  animator->SetInteger("i", 1);
  Frame();
  Frame();
  EXPECT_EQ(State(), "Walk");
  EXPECT_EQ(Time0(), 0.25f);
  animator->SetEnabled(false);
  Frame();
  EXPECT_EQ(Time0(), 0.25f);  // a disabled animator stands
  animator->SetInteger("i", 0);
  animator->SetEnabled(true);
  EXPECT_EQ(State(), "Idle");  // the default state again, at 0
  EXPECT_EQ(Time0(), 0.0f);
  animator->Play("Nowhere");
  EXPECT_TRUE(logs.Contains("state 'Nowhere' does not exist"));
}

TEST_F(AnimatorTest, ControllerFromJsonAndItsErrors) {
  const char* text = R"({
    "parameters": [{"name": "go", "type": "trigger"}, {"name": "speed", "type": "float", "default": 2}],
    "clips": [{"name": "win", "length": 0.5, "loop": false,
               "events": [{"time": 0.5, "function": "OnComplete"}, {"time": 0.25, "function": "Hit", "int": 3}]}],
    "layers": [{"name": "Base Layer", "defaultState": "idle",
      "states": [{"name": "idle"}, {"name": "win", "clip": "win", "speedParameter": "speed",
                  "behaviours": [{"type": "Recorder", "fields": {"quiet": true}}]}],
      "transitions": [{"from": "*", "to": "win", "conditions": [{"mode": "if", "parameter": "go"}]},
                      {"from": "win", "to": "idle", "exitTime": 1}]}]})";
  std::string error;
  auto c = AnimatorController::Decode("fx", "fx.controller.json", text, error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->clips()[0]->events()[0].function, "Hit");  // sorted by time
  EXPECT_EQ(std::get<int>(c->clips()[0]->events()[0].arg), 3);
  auto* a = Start(c);
  a->SetTrigger("go");
  Frame();
  EXPECT_EQ(State(), "win");
  halltest::LogCapture logs;
  Frame();  // speed 2 over a half-second clip: the end in one frame, and out at exit time 1
  EXPECT_EQ(State(), "idle");
  EXPECT_TRUE(logs.Contains("Message 'Hit' sent to 'Hero' has no receiver"));
  EXPECT_TRUE(logs.Contains("Message 'OnComplete' sent to 'Hero' has no receiver"));

  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"[]", "must be a JSON object"},
      {R"({"parameters": [{"name": "a", "type": "colour"}]})", "unknown type 'colour'"},
      {R"({"parameters": [{"name": "a"}, {"name": "a"}]})", "declared twice"},
      {R"({"clips": [{"name": "c", "length": -1}]})", "negative length"},
      {R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 2, "function": "F"}]}]})", "time outside the clip"},
      {R"({"clips": [{"name": "c", "events": [{"time": 0, "function": "F", "int": 1, "float": 2}]}]})", "at most one"},
      {R"({"layers": [{"states": [{"name": "s", "clip": "none"}]}]})", "unknown clip 'none'"},
      {R"({"layers": [{"states": [{"name": "s"}], "defaultState": "x"}]})", "unknown default state 'x'"},
      {R"({"layers": [{"states": [{"name": "s"}], "transitions": [{"from": "s", "to": "s"}]}]})", "needs a condition or an exit time"},
      {R"({"parameters": [{"name": "f"}], "layers": [{"states": [{"name": "s"}],
          "transitions": [{"from": "s", "to": "s", "conditions": [{"mode": "if", "parameter": "f"}]}]}]})", "does not fit"},
      {R"({"layers": [{"states": [{"name": "s"}], "transitions": [{"from": "*", "to": "s", "exitTime": 1}]}]})", "no exit time"},
  };
  for (const Bad& b : bad) {
    error.clear();
    EXPECT_FALSE(AnimatorController::Decode("x", "", b.text, error)) << b.text;
    EXPECT_NE(error.find(b.error), std::string::npos) << b.text << " -> " << error;
  }
}

TEST_F(AnimatorTest, AnUnfinishableControllerLeavesTheAnimatorInert) {
  auto c = Controller();
  c->AddTransition(0, {0, 9, 1.0f, {}});  // no state 9
  halltest::LogCapture logs;
  animator = node->AddComponent<Animator>();
  animator->SetController(c);
  EXPECT_FALSE(animator->controller());
  EXPECT_TRUE(logs.Contains("is unusable"));
  Frame();
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "");
}

// Lengths whose reciprocal is exact take a multiplication instead of the division: the time
// must come out bit for bit as the division gives it, for those and for other lengths.
TEST_F(AnimatorTest, TimeAdvancesByTheDivisionsExactResultForEveryClipLength) {
  for (float length : {0.25f, 1.0f, 8.0f, 0.3f, 3.0f}) {
    auto c = std::make_shared<AnimatorController>("lengths");
    c->AddClip(std::make_shared<AnimationClip>("clip", length, true));
    c->AddLayer("Base");
    AnimatorState s{"S", 0};
    s.speed = 1.7f;
    c->AddState(0, s);
    node = Node::New("Runner");
    Start(c);
    animator->SetSpeed(0.9f);
    float expected = 0;
    for (int i = 0; i < 50; ++i) {
      Frame(0.0173f);
      expected = expected + Time::deltaTime() * 0.9f * 1.7f * 1.0f / length;
      ASSERT_EQ(Time0(), expected) << "length " << length << ", frame " << i;
    }
    Object::Destroy(node);
  }
}

// A state with nothing to fire steps without its animator's own fields; whatever could change
// that step, from outside or from its behaviour's update, is seen the frame it happens.
TEST_F(AnimatorTest, AQuietStateSeesEveryChangeTheFrameItHappens) {
  auto c = Controller();
  c->layers()[0].states[1].behaviours.push_back({"Recorder", Json::Object()});
  c->layers()[0].states[0].behaviours.push_back({"HalfwaySetter", Json::Object()});
  c->AddTransition(0, {1, 0, std::nullopt, {{AnimatorConditionMode::If, 3, 0}}});  // Walk -> Idle on t
  c->layers()[0].defaultState = 1;
  auto* sink = node->AddComponent<EventSink>();
  Start(c);
  Frame();
  Frame();
  EXPECT_EQ(Time0(), 0.5f);
  animator->ForceNormalizedTime(0.125f);
  Frame();
  EXPECT_EQ(Time0(), 0.375f);
  c->clips()[0]->AddEvent({0.5f, "Hit", 1});
  Frame();
  EXPECT_EQ(sink->events, (std::vector<std::string>{"hit@4 1"}));
  animator->SetSpeed(0.5f);
  Frame();
  EXPECT_EQ(Time0(), 0.75f);
  animator->SetEnabled(false);
  animator->SetEnabled(true);  // the default state again
  Frame();
  EXPECT_EQ(Time0(), 0.125f);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter Walk 0.00", "update Walk 0.25", "update Walk 0.50", "update Walk 0.37",
                                             "update Walk 0.62", "update Walk 0.75", "enter Walk 0.00", "update Walk 0.12"}));
  // The trigger leaves Walk; Idle, with nothing to fire, still has its behaviour's writes.
  animator->SetSpeed(1);
  animator->SetTrigger("t");
  Frame();
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(Time0(), 0.0f);
  Frame();
  EXPECT_FALSE(animator->GetBool("b"));
  Frame();
  EXPECT_EQ(Time0(), 0.5f);
  EXPECT_TRUE(animator->GetBool("b"));
}

// A behaviour's update that sets the trigger it waits on fires its transition that very
// frame; one that enables another animator lets it join the next pass.
TEST_F(AnimatorTest, ChangesMadeByAQuietUpdateTakeEffectAtOnce) {
  auto c = Controller();
  AnimatorState spin{"Spin", 0};
  spin.behaviours.push_back({"Spawner", Json::Object()});
  c->AddState(0, spin);
  c->layers()[0].states[1].behaviours.push_back({"HalfwaySetter", Json::Object()});
  c->AddTransition(0, {1, 0, std::nullopt, {{AnimatorConditionMode::If, 2, 0}}});  // Walk -> Idle on b
  c->layers()[0].defaultState = 1;
  Start(c);
  Frame();
  EXPECT_EQ(State(), "Walk");
  Frame();  // 0.5: b is set by the update and the transition fires the same frame
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(Time0(), 0.0f);
  animator->Play("Spin");
  Frame();  // Spin's first update spawns
  Animator* spawned = animator->GetBehaviours<Spawner>()[0]->spawned;
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->GetCurrentStateInfo(0).name, "Walk");
  EXPECT_EQ(spawned->GetCurrentStateInfo(0).normalizedTime, 0.0f);  // it waits for the next pass
  EXPECT_EQ(Time0(), 0.25f);
  Frame();
  EXPECT_EQ(spawned->GetCurrentStateInfo(0).normalizedTime, 0.25f);
  EXPECT_EQ(Time0(), 0.5f);
}

}  // namespace
