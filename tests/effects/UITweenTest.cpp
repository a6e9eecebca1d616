// The UI tween components over their modes, frames stepped by hand (0.1 s each), and the
// rotation tween's script binding.

#include <functional>

#include "effects/UITween.h"
#include "engine/NodeTemplate.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using engine::Vector3;
using Ombrel::TweenType;

// These tests cover tween components that start when their node becomes active, wait out a delay
// and then follow a curve. Make returns the component on an inactive node so that end value, mode
// and delay can be set before SetActive(true) starts it. Where a case changes neither delay nor
// speed, the first 10 frames are the delay and the next 20 the run. Smooth gives the expected
// share of the way: 0.5 at half time and 0.00725 at 0.05, the first frame of a run. The later
// tests set up the same components from Lua and from node templates.
float Smooth(float t) { return 3 * t * t - 2 * t * t * t; }

// The helpers are public because the cases call them through a UITweenTest reference. From the
// derived test class, C++ would refuse access to a protected member through that type, and this is
// also why Frames wraps StepBy.
class UITweenTest : public EffectsFixture {
 public:
  // An inactive node with the component; activating it starts the tween.
  template <class C>
  C* Make(engine::Node*& node) {
    // The node is switched off before the component is added; otherwise the tween would start with
    // default values before the caller could set any. It is returned through the parameter because
    // the caller has to activate it.
    node = engine::Node::New("tweened");
    node->SetActive(false);
    return node->AddComponent<C>();
  }
  void Frames(int n) { StepBy(0.1f, n); }
};

TEST_F(UITweenTest, ComponentsAndModes) {
  struct Case {
    const char* name;
    std::function<void(UITweenTest&)> run;
  };
  // All cases run within one test on one engine, and their nodes are not cleaned up in between, so
  // looping tweens of earlier cases keep ticking. A case should therefore reach its nodes by
  // pointer: every node from Make has the same name.
  const std::vector<Case> cases = {
      {"scale once: waits its delay, rises along 3t²-2t³ in 2 s, then idles",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenScale>(n);
         c->endValue = {1.2f, 1.2f, 1};
         n->SetActive(true);
         f.Frames(10);
         EXPECT_EQ(n->transform()->localScale(), Vector3(1, 1, 1));
         f.Frames(10);
         // 1 s into the 2 s run the curve is at 0.5, so the scale is 1 + 0.2 * 0.5 = 1.1.
         EXPECT_NEAR(n->transform()->localScale().x, 1 + 0.2f * Smooth(0.5f), 1e-4);
         f.Frames(10);
         EXPECT_NEAR(n->transform()->localScale().x, 1.2f, 1e-5);
         EXPECT_FALSE(c->isplay);
       }},
      {"alpha rising starts from 0, falling from 1",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenAlpha>(n);
         c->beginValue = 0.2f;
         c->endValue = 0.8f;
         auto* group = n->GetComponent<engine::CanvasGroup>();
         ASSERT_NE(group, nullptr);  // added with the component
         n->SetActive(true);
         f.Frames(10);
         EXPECT_FLOAT_EQ(group->alpha(), 0.2f);  // the reset
         f.Frames(1);
         // The run does not continue from the 0.2 shown by the reset. A rising alpha counts from
         // 0, so the first frame gives 0.8 * 0.00725 = 0.0058, lower than before.
         EXPECT_NEAR(group->alpha(), 0.8f * Smooth(0.05f), 1e-5);
         f.Frames(20);
         EXPECT_NEAR(group->alpha(), 0.8f, 1e-5);
         c->beginValue = 1;
         c->endValue = 0.3f;
         c->Play(true);
         f.Frames(11);
         // A falling alpha counts down from 1: after 10 frames of delay and one of the run it is 1
         // - 0.7 * 0.00725, about 0.995.
         EXPECT_NEAR(group->alpha(), 1 - 0.7f * Smooth(0.05f), 1e-5);
         f.Frames(20);
         EXPECT_NEAR(group->alpha(), 0.3f, 1e-5);
       }},
      {"loop: the frame ending a cycle shows the start",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenPosition>(n);
         c->playType = TweenType::loop;
         c->endValue = {10, 0, 0};
         n->SetActive(true);
         f.Frames(10 + 20);
         // The 20th frame of the run would reach x = 10, but it already shows the next cycle's
         // start. Half a cycle later x is 5.
         EXPECT_EQ(n->transform()->localPosition().x, 0.0f);
         EXPECT_TRUE(c->isplay);
         f.Frames(10);
         EXPECT_NEAR(n->transform()->localPosition().x, 5, 1e-3);
       }},
      {"pingPang: back and forth, paused while disabled, resumed from a fresh start",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenAnchoredPosition3D>(n);
         c->playType = TweenType::pingPang;
         c->endValue = {10, 0, 0};
         n->AddComponent<engine::RectTransform>();
         n->SetActive(true);
         f.Frames(10 + 20);
         EXPECT_EQ(c->pingpangDirection, -1);
         f.Frames(10);
         EXPECT_NEAR(c->curveSpeed, 0.5f, 1e-4);
         n->SetActive(false);
         const float t = c->timeSpeed;
         f.Frames(5);
         EXPECT_EQ(c->timeSpeed, t);
         n->SetActive(true);
         // The tween was on its way back when it was disabled. Direction 1 after the 10 frames of
         // delay shows that activation began a new run instead of continuing the old one.
         f.Frames(10);
         EXPECT_EQ(c->pingpangDirection, 1);
       }},
      {"rotation 350 to 10 turns 340 degrees backwards",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenRotation>(n);
         n->transform()->SetEulerAngles({0, 0, 350});
         c->endValue = {0, 0, 10};
         n->SetActive(true);
         f.Frames(20);
         // The angles are blended as plain numbers. Taking the short way, 20 degrees forwards,
         // would pass through 0 at this point.
         EXPECT_NEAR(n->transform()->eulerAngles().z, 180, 1e-2);  // halfway: 350 - 170
       }},
      {"ChangeRotationDirection turns the end negative and restarts after the delay",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenRotation>(n);
         c->endValue = {0, 0, 90};
         n->SetActive(true);
         f.Frames(30);
         c->ChangeRotationDirection(true);
         EXPECT_EQ(c->endValue.z, -90.0f);
         f.Frames(10);
         EXPECT_NEAR(n->transform()->eulerAngles().z, 0, 1e-2);  // back at the start
         f.Frames(10);
         // Half of the way to -90 is -45, which reads back as 315 because the angle is reported as
         // a positive one.
         EXPECT_NEAR(n->transform()->eulerAngles().z, 360 - 45, 1e-2);
       }},
      {"Play(false) jumps to the end and runs back",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenRotation>(n);
         c->endValue = {0, 0, 90};
         c->delay = 0.5f;
         n->SetActive(true);
         // 5 frames of delay and 20 of the run finish the forward turn, so the Play(false) that
         // follows is not ignored as a call on a running tween.
         f.Frames(25);
         c->Play(false);
         f.Frames(5);
         EXPECT_NEAR(n->transform()->eulerAngles().z, 90, 1e-2);
         f.Frames(20);
         EXPECT_NEAR(n->transform()->eulerAngles().z, 0, 1e-2);
         EXPECT_FALSE(c->isplay);
       }},
      {"position pingPangByTime runs 3 s of game time, then rests at the start",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenPosition>(n);
         c->playType = TweenType::pingPangByTime;
         c->pingPangTime = 3;
         c->endValue = {4, 0, 0};
         n->SetActive(true);
         f.Frames(10 + 29);
         EXPECT_TRUE(c->isplay);
         f.Frames(2);  // 3 s of summed 0.1 s steps, give or take a float's rounding
         EXPECT_FALSE(c->isplay);
         // The time limit counts from the end of the delay. At 3 s the way back is only half done,
         // at x = 2, so resting at 0 takes a reset and is not where the motion happens to be.
         EXPECT_EQ(n->transform()->localPosition(), Vector3());
       }},
      {"scale onceForList grows every list node from 0; destroyed ones are skipped",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenScale>(n);
         engine::Node* a = engine::Node::New("a");
         engine::Node* b = engine::Node::New("b");
         c->TargetList = {a->transform(), b->transform()};
         c->playType = TweenType::onceForList;
         c->endValue = {1, 1, 1};
         n->SetActive(true);
         f.Frames(11);
         EXPECT_NEAR(a->transform()->localScale().x, Smooth(0.05f), 1e-5);
         // b is destroyed in the middle of the run while its transform is still in TargetList. The
         // remaining frames must pass over it and still bring a to full size and end the run.
         engine::Object::DestroyImmediate(b);
         f.Frames(20);
         EXPECT_NEAR(a->transform()->localScale().x, 1, 1e-5);
         EXPECT_FALSE(c->isplay);
       }},
      {"Play while running does nothing; two Plays in the delay reset twice",
       [](UITweenTest& f) {
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenPosition>(n);
         c->endValue = {2, 0, 0};
         c->delay = 0.5f;
         n->SetActive(true);  // one Play
         c->Play(true);       // a second, still in the delay
         f.Frames(5);
         EXPECT_TRUE(c->isplay);
         f.Frames(3);
         const float x = n->transform()->localPosition().x;
         c->Play(true);  // running: nothing
         f.Frames(5);
         // A restart would put x back to 0 and spend these 5 frames in the delay, so a larger x
         // proves that the call was ignored.
         EXPECT_GT(n->transform()->localPosition().x, x);
       }},
      {"a Speed not above 0 and a missing target refuse to start",
       [](UITweenTest& f) {
         // The capture is created before the tween starts so that it sees messages from the
         // activation onwards.
         halltest::LogCapture log;
         engine::Node* n;
         auto* c = f.Make<Ombrel::UITweenSize>(n);
         c->Speed = 0;
         n->AddComponent<engine::RectTransform>();
         n->SetActive(true);
         f.Frames(10);
         EXPECT_FALSE(c->isplay);
         EXPECT_EQ(log.Count("Speed must be a number above 0"), 1);
         c->Speed = 0.5f;
         c->TargetObj = nullptr;
         // ResetStart skips the delay, so the refusal is logged within this call and no frame is
         // needed.
         c->ResetStart();
         EXPECT_EQ(log.Count("the target is missing"), 1);  // a plain transform is no rect
         EXPECT_FALSE(c->isplay);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run(*this);
  }
}

TEST_F(UITweenTest, RotationBindingAndTemplates) {
  engine::Node* n;
  auto* c = Make<Ombrel::UITweenRotation>(n);
  // Activation comes before the script, so a first start is already waiting when the script
  // changes the fields. No frame is stepped in this part of the test.
  n->SetActive(true);
  Global("rot", c);
  Run(R"(
    rot.tagetRotation = {x = 0, y = 0, z = 45}
    rot.Speed = 1
    rot.delay = 0
    rot.playType = 2
    local curve = rot.curve
    curve:AddKey(0.5, 0.5)
    rot.curve = curve
    keys = rot.curve.length
    rot:ChangeRotationDirection(true)
    rot:Play(true)
  )");
  // The default curve has two keys, and the one added at 0.5 makes three.
  EXPECT_EQ(Eval<int>("keys"), 3);
  // The script's tagetRotation and the C++ endValue are one value: the 45 set by the script was
  // turned to -45 by ChangeRotationDirection.
  EXPECT_EQ(c->endValue.z, -45.0f);
  // Even with a delay of 0, Play does not start the run inside the call, so isplay is still false.
  // ResetStart below sets it at once.
  EXPECT_TRUE(Eval<bool>("rot.isplay == false and rot.IgnoreTimeScale and rot.TargetObj ~= nil"));
  EXPECT_TRUE(Eval<bool>("Ombrel.UITweenRotation ~= nil"));
  Run("rot:ResetStart()");
  EXPECT_TRUE(c->isplay);

  // Node templates set the reflected fields, curve included.
  engine::Json doc;
  std::string error;
  ASSERT_TRUE(engine::Json::Parse(R"({"name": "spin", "components": [{"type": "UITweenRotation",
      "fields": {"curve": {"keys": [[0, 0], [1, 1, 2, 2]]}, "playType": 1, "delay": 0.25, "tagetRotation": [0, 0, 30],
      "Speed": 2}}]})", doc, error)) << error;
  auto tpl = engine::NodeTemplate::FromTree("spin", doc, error);
  ASSERT_TRUE(tpl) << error;
  engine::Node* spawned = tpl->Instantiate();
  auto* r = spawned->GetComponent<Ombrel::UITweenRotation>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->playType, TweenType::loop);
  EXPECT_FLOAT_EQ(r->delay, 0.25f);
  // A key may be written with two numbers or with four; the longer form also sets its tangents.
  EXPECT_EQ(r->curve.keys()[1].inTangent, 2.0f);
  EXPECT_FLOAT_EQ(r->Speed, 2);
}

// Direct targets survive the list's storage moving; a copy carries only the paths.
TEST_F(UITweenTest, DirectTargetsSurviveAGrowingListButNotACopy) {
  engine::Node* holder = engine::Node::New("holder");
  auto* tween = holder->AddComponent<Ombrel::UITweenScale>();
  // The list grows without a reserve, so its elements are relocated several times. std::vector
  // copies elements on growth unless their move constructor is noexcept, and a copy loses the
  // direct target, so ComponentRef has to keep its move noexcept.
  std::vector<engine::ComponentRef<engine::Transform>> refs;
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < 9; ++i) {
    nodes.push_back(engine::Node::New("n" + std::to_string(i)));  // not below the holder: no path finds it
    refs.emplace_back() = nodes.back()->transform();
  }
  for (int i = 0; i < 9; ++i) EXPECT_EQ(refs[i].Get(*tween), nodes[i]->transform()) << i;
  // This reference was given a node directly and has no path, so its copy has nothing to look up
  // and yields null.
  engine::ComponentRef<engine::Transform> copy = refs[0];
  EXPECT_EQ(copy.Get(*tween), nullptr);
}

TEST_F(UITweenTest, TemplatesNameTargetsByPath) {
  engine::Json doc;
  std::string error;
  ASSERT_TRUE(engine::Json::Parse(R"({"name": "panel", "components": [
      {"type": "UITweenPosition", "fields": {"TargetObj": "Icon", "delay": 0, "Speed": 1, "tagetPosition": [5, 0, 0]}},
      {"type": "UITweenAlpha", "fields": {"CGroup": "Fade", "delay": 0, "speed": 1, "beginAlpha": 1, "targetAlpha": 0}},
      {"type": "UITweenScale", "fields": {"TargetList": ["A", "../Beside", "Nowhere"], "playType": 4, "delay": 0,
                                          "Speed": 1, "tagetScale": [2, 2, 2], "pingPangTimeStartScale": [1, 1, 1]}}],
    "children": [
      {"name": "Icon"},
      {"name": "Fade", "components": [{"type": "CanvasGroup"}]},
      {"name": "A"}]})", doc, error)) << error;
  auto tpl = engine::NodeTemplate::FromTree("panel", doc, error);
  ASSERT_TRUE(tpl) << error;
  engine::Node* holder = engine::Node::New("holder");
  // The panel's list names "../Beside", a path that climbs to the parent. Beside therefore has to
  // be a child of the same holder the panel is placed under.
  engine::Node* beside = engine::Node::New("Beside", holder);
  engine::Node* panel = tpl->Instantiate(holder);
  ASSERT_NE(panel, nullptr);
  // With no delay, 15 frames are 1.5 s, enough for all three tweens to reach their end values.
  Frames(15);
  EXPECT_NEAR(panel->FindChild("Icon")->transform()->localPosition().x, 5, 1e-5);
  EXPECT_EQ(panel->transform()->localPosition(), Vector3());  // the named target, not its own node
  EXPECT_NEAR(panel->FindChild("Fade")->GetComponent<engine::CanvasGroup>()->alpha(), 0, 1e-5);
  // The panel has a CanvasGroup of its own, added along with the alpha tween. Its alpha of 1 shows
  // that only the group named by the path was faded.
  EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha(), 1);
  EXPECT_NEAR(panel->FindChild("A")->transform()->localScale().x, 2, 1e-5);
  EXPECT_NEAR(beside->transform()->localScale().x, 2, 1e-5);
  EXPECT_FALSE(panel->GetComponent<Ombrel::UITweenScale>()->isplay);  // "Nowhere" skipped, the run ended

  // A path that finds nothing leaves the target unset: the own node, as without one.
  ASSERT_TRUE(engine::Json::Parse(R"({"name": "lone", "components": [
      {"type": "UITweenPosition", "fields": {"TargetObj": "Missing", "delay": 0, "Speed": 1, "tagetPosition": [3, 0, 0]}}]})",
                                  doc, error)) << error;
  tpl = engine::NodeTemplate::FromTree("lone", doc, error);
  ASSERT_TRUE(tpl) << error;
  // The node has no children, so the path "Missing" cannot match. That is not an error: the
  // template still builds and the tween runs its full way.
  engine::Node* lone = tpl->Instantiate();
  Frames(15);
  EXPECT_NEAR(lone->transform()->localPosition().x, 3, 1e-5);
}

}  // namespace
