// ActionManager end to end through its binding.

#include "engine/Application.h"
#include "engine/Haptics.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "platform/DeviceBattery.h"
#include "tests/effects/EffectsFixture.h"

namespace {

// Calls ActionManager from script text and checks what happens to nodes, graphics, buttons and the
// device hooks. Nodes are put into script globals under short names, Run starts the actions, and
// StepBy moves time on so that running tweens and their callbacks can be observed partway and at
// the end.
class ActionManagerTest : public EffectsFixture {
 protected:
  void TearDown() override {
    // The battery hooks sit in one shared object, so they are emptied here to keep them from
    // leaking into the next test.
    hostcore::DeviceBattery::Get() = {};
    EffectsFixture::TearDown();
  }
};

TEST_F(ActionManagerTest, FadesTakeTheAlphaItself) {
  engine::Graphic* zero = GraphicNode("zero");
  engine::Graphic* full = GraphicNode("full");
  // The two start at opposite alphas, 1 and 0, so each fade has a distance to cover.
  zero->SetColor({1, 1, 1, 1});
  full->SetColor({1, 1, 1, 0});
  Run(R"(
    ActionManager.inst:FadeTo(zero, 0, 1, function() faded = true end)
    ActionManager.inst:FadeTo(full, 255, 1)
  )");
  StepBy(0.5f);
  EXPECT_LT(zero->color().a, 1.0f);
  // 255 is not scaled down to 1: the target is the alpha itself, so the value leaves the usual
  // 0..1 range on the way.
  EXPECT_GT(full->color().a, 1.0f);  // past opaque long before the end
  StepBy(0.5f);
  EXPECT_TRUE(Eval<bool>("faded"));
  EXPECT_NEAR(zero->color().a, 0, 1e-5);
  EXPECT_NEAR(full->color().a, 255, 1e-3);
  // No graphic: no tween and no call.
  engine::Node* bare = engine::Node::New("bare");
  Global("bare", bare);
  // Compared as a difference, so tweens that are already active do not matter.
  const int before = engine::tween::Tweens::TotalActive();
  // With a duration of 0, a tween made by mistake would finish in the step below and log 'called'.
  Run("ActionManager.inst:FadeTo(bare, 0, 0, function() error('called') end)");
  EXPECT_EQ(engine::tween::Tweens::TotalActive(), before);
  Run("ActionManager.inst:MoveTo(nil, {x = 1, y = 1, z = 1}, 0, function() error('called') end)");
  StepBy(0.1f);
  EXPECT_EQ(Logged("called"), 0);
}

TEST_F(ActionManagerTest, RotateToAddsAboutLocalAxesAndMoveToIsLocal) {
  engine::Node* parent = engine::Node::New("p");
  parent->transform()->SetPosition({10, 0, 0});
  engine::Node* n = engine::Node::New("n");
  n->transform()->SetParent(parent->transform(), false);
  Global("n", n);
  // The second turn starts from the first one's callback and adds to it: 90 + 90 = 180. Turning to
  // an absolute angle would stop at 90.
  Run(R"(ActionManager.inst:RotateTo(n, {x = 0, y = 0, z = 90}, 0.2, function()
         ActionManager.inst:RotateTo(n, {x = 0, y = 0, z = 90}, 0.2) end))");
  // Five steps make 0.5 s, enough for two turns of 0.2 s each and a spare step.
  StepBy(0.1f, 5);
  EXPECT_NEAR(n->transform()->localEulerAngles().z, 180, 1e-2);
  Run("ActionManager.inst:MoveTo(n, {x = 1, y = 2, z = 0}, 0.1)");
  StepBy(0.1f);
  // The parent stands at x = 10, so a move in world space would have left a local x of -9.
  EXPECT_EQ(n->transform()->localPosition(), engine::Vector3(1, 2, 0));
}

TEST_F(ActionManagerTest, PauseLeavesTheFadeRunning) {
  engine::Graphic* g = GraphicNode("img");
  Run(R"(
    ActionManager.inst:MoveTo(img, {x = 5, y = 0, z = 0}, 1)
    ActionManager.inst:FadeTo(img, 0, 1)
    ActionManager.inst:Pause(img)
    ActionManager.inst:Pause(nil)
  )");
  StepBy(0.5f);
  // Paused before the first step, the move has not advanced at all, although half its time has
  // passed.
  EXPECT_EQ(g->transform()->localPosition().x, 0.0f);
  EXPECT_LT(g->color().a, 1.0f);
}

TEST_F(ActionManagerTest, UIFadeOutCallsBackFirstAndRunsOnRealTime) {
  engine::Node* panel = engine::Node::New("Panel");
  panel->transform()->SetParent(main_->transform(), false);
  engine::Graphic* a = GraphicNode("a", panel);
  Global("a", a->node());
  // Scaled time stands still from here on, so any progress of the tint comes from real time.
  engine::Time::SetTimeScale(0);
  Run(R"(ActionManager.inst:UIFadeOut("Panel", 0.5, function() tintAtCall = true end))");
  // Checked before any step: the callback runs within the call, not at the end of the fade.
  EXPECT_TRUE(Eval<bool>("tintAtCall"));
  EXPECT_FLOAT_EQ(a->tint().a, 0.0f);  // transparent at once
  StepBy(0.25f);
  EXPECT_NEAR(a->tint().a, 0.75f, 1e-3);  // towards 1.5 over 0.5 s of real time
  StepBy(0.25f);
  EXPECT_NEAR(a->tint().a, 1.5f, 1e-3);
  const std::string err = ErrorOf(R"(ActionManager.inst:UIFadeOut("Nowhere", 1, function() called = true end))");
  EXPECT_NE(err.find("no panel named \"Nowhere\""), std::string::npos);
  EXPECT_TRUE(Eval<bool>("called"));  // the callback came first all the same
}

TEST_F(ActionManagerTest, BatteryByPlatformVibrationButtonsAndImages) {
  struct Case { engine::RuntimePlatform platform; float want; };
  // The Android hook answers a percentage and the iOS one a fraction, so 57 must become 0.57 while
  // 0.25 stays as it is. Linux reports full even with both hooks filled.
  hostcore::DeviceBattery::Get().androidPercent = [] { return 57; };
  hostcore::DeviceBattery::Get().iosLevel = [] { return 0.25f; };
  for (const Case& c : {Case{engine::RuntimePlatform::Android, 0.57f}, Case{engine::RuntimePlatform::IPhonePlayer, 0.25f},
                        Case{engine::RuntimePlatform::LinuxPlayer, 1.0f}}) {
    engine::Application::SetPlatform(c.platform);
    EXPECT_NEAR(Eval<double>("ActionManager.inst:GetBattery()"), c.want, 1e-6);
  }
  hostcore::DeviceBattery::Get() = {};
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  EXPECT_NEAR(Eval<double>("ActionManager.inst:GetBattery()"), 1.0, 1e-6);  // nothing fills the seam yet
  // Vibrates once through the shared instance and once through a fresh one; both add to the same
  // count.
  Run("ActionManager.inst:PlayShakeEff() ActionManager.New():PlayShakeEff()");
  EXPECT_EQ(engine::Haptics::vibrations(), 2);

  engine::Graphic* g = GraphicNode("img");
  // The component is fetched by its base type Behaviour, and SetAlpha still has to set all four
  // colour channels of the graphic.
  Run("ActionManager.inst:SetAlpha(img:GetComponent(Engine.Behaviour), 0.1, 0.2, 0.3, 0.4)");
  EXPECT_EQ(g->color(), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  engine::Node* bn = engine::Node::New("btn");
  auto* button = bn->AddComponent<engine::Button>();
  Global("btn", bn);
  // Between them, the first two calls must clear both interactable and enabled. The third is given
  // a node to which this test adds no Button.
  Run("ActionManager.inst:SetBtnEnable(btn, false) ActionManager.inst:SetBtnCompEnable(btn, false)"
      " ActionManager.inst:SetBtnEnable(img, false)");
  EXPECT_FALSE(button->interactable());
  EXPECT_FALSE(button->enabled());
  // Scripts may replace the shared instance, so inst has to accept assignment.
  Run("ActionManager.inst = ActionManager.New()");
  EXPECT_TRUE(Eval<bool>("ActionManager.inst ~= nil"));
}

}  // namespace
