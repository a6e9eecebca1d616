// AnimatorManager end to end: scripts play effects and animators from a bundle, frame by frame.

#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Renderer.h"
#include "startup/ResourceManager.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using RM = hostcore::ResourceManager;

// Animator templates: "Hero" (a 0.08 s held clip "hero" whose end sends OnComplete, and an
// AnimatorComplete), "Walker" (a 0.08 s looping clip, no AnimatorComplete), "Bare" (no
// animator). Frames are 0.02 s: a clip ends in four.
constexpr const char* kController = R"({
  "clips": [{"name": "hero", "length": 0.08, "events": [{"time": 0.08, "function": "OnComplete"}]},
            {"name": "walk", "length": 0.08, "loop": true}],
  "layers": [{"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Hero", "clip": "hero"},
                                                 {"name": "Walker", "clip": "walk"}]}]})";

class AnimatorManagerTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    RM::AddBundle("fx.u3d",
                  Bundle("fx", {{"moves.controller.json", kController},
                                {"Plain.node.json", R"({"name": "Plain"})"},
                                {"Loop.node.json", R"({"name": "Loop", "children": [{"name": "Sys", "components": [
                                     {"type": "ParticleSystem", "fields": {"loop": true}}]}]})"},
                                {"Once.node.json", R"({"name": "Once", "components": [
                                     {"type": "ParticleSystem", "fields": {"loop": false, "duration": 0.05,
                                      "startLifetime": 0.05, "rateOverTime": 0, "bursts": [[0, 2]]}},
                                     {"type": "ParticleRenderer"}]})"},
                                {"Hero.node.json", R"({"name": "Hero", "components": [
                                     {"type": "Animator", "fields": {"controller": "moves"}}, {"type": "AnimatorComplete"}]})"},
                                {"Walker.node.json", R"({"name": "Walker", "components": [
                                     {"type": "Animator", "fields": {"controller": "moves"}}, {"type": "CanvasGroup"}]})"},
                                {"Bare.node.json", R"({"name": "Bare"})"}}),
                  false);
    Run(R"(
      AM = AnimatorManager.inst
      log = {}
      function note(what) return function(n) log[#log + 1] = what .. ':' .. (n and n.name or 'nil') end end
      function seen() local s = table.concat(log, ' '); log = {}; return s end
    )");
  }
  std::string Seen() { return Eval<std::string>("seen()"); }
};

TEST_F(AnimatorManagerTest, EffectWithoutSystemsEndsAtTheFirstCheckInTheThirdFrame) {
  Run("t = AM:PlayEffect('fx', 'Plain', note('start'), note('end'))");
  EXPECT_EQ(Seen(), "start:Plain");
  EXPECT_FALSE(Eval<bool>("t.node.activeSelf"));  // hidden for its first frame
  EXPECT_TRUE(Eval<bool>("t.node:GetComponent(Engine.CanvasGroup).blocksRaycasts == false"));
  EXPECT_TRUE(Eval<bool>("AM:IsEffectActive('') == false"));
  Step();
  EXPECT_TRUE(Eval<bool>("t.node.activeSelf and AM:IsEffectActive('fxPlain')"));
  Step();
  EXPECT_EQ(Seen(), "");
  Step();
  EXPECT_EQ(Seen(), "end:Plain");
  Step();
  EXPECT_EQ(engine::Node::Find("Plain"), nullptr);
  EXPECT_FALSE(Eval<bool>("AM:IsEffectActive('fxPlain')"));
}

TEST_F(AnimatorManagerTest, NonLoopingSystemsAreWatchedUntilStoppedEverySecondFrame) {
  Run("AM:PlayEffect('fx', 'Once', nil, note('end'))");
  // Activated in frame 1 (burst at 0, dies at 0.05 s: three frames of 0.02 s), checked in
  // frames 3, 5, 7, ...: stopped by frame 5.
  Step(4);
  EXPECT_EQ(Seen(), "");
  Step();
  EXPECT_EQ(Seen(), "end:Once");
}

TEST_F(AnimatorManagerTest, LoopingEffectEndsThreeSecondsAfterActivationAndNeverAtTimeScaleZero) {
  Run("AM:PlayEffect('fx', 'Loop', nil, note('end'))");
  Step();  // activated: the 3 s start now
  StepBy(0.5f, 5);
  EXPECT_EQ(Seen(), "");
  StepBy(0.5f);
  EXPECT_EQ(Seen(), "end:Loop");
  Run("AM:PlayEffect('fx', 'Loop', nil, note('end'))");
  engine::Time::SetTimeScale(0);
  StepBy(0.5f, 20);
  EXPECT_EQ(Seen(), "");
  EXPECT_TRUE(Eval<bool>("AM:IsEffectActive('fxLoop')"));
}

TEST_F(AnimatorManagerTest, WithoutACompletionTheEffectStaysRecordedAndTwoPlaysShareTheKey) {
  Run("a = AM:PlayEffect('fx', 'Loop', nil, nil)");
  StepBy(1.0f, 5);
  EXPECT_TRUE(Eval<bool>("a.node ~= nil and AM:IsEffectActive('fxLoop') and AM:IsEffectActive(nil)"));
  Run("a.node:SetActive(false)");
  EXPECT_FALSE(Eval<bool>("AM:IsEffectActive('fxLoop')"));
  // Two at once: only the first is recorded, and its end forgets the key.
  Run("b = AM:PlayEffect('fx', 'Plain', nil, note('b')); c = AM:PlayEffect('fx', 'Plain', nil, nil)");
  Step(3);
  EXPECT_EQ(Seen(), "b:Plain");
  EXPECT_TRUE(Eval<bool>("c.node.activeSelf"));
  EXPECT_FALSE(Eval<bool>("AM:IsEffectActive('fxPlain')"));
}

TEST_F(AnimatorManagerTest, ADestroyedKeepAliveEffectNoLongerBlocksItsKey) {
  Run("k = AM:PlayEffectKeepAlive('fx', 'Loop', note('start'), note('end'), true)");
  EXPECT_EQ(Seen(), "start:Loop");
  EXPECT_TRUE(Eval<bool>("k.node.activeSelf and AM:IsEffectActive('fxLoop')"));  // never hidden
  Run("Engine.Object.Destroy(k.node)");
  Step();
  EXPECT_FALSE(Eval<bool>("AM:IsEffectActive('fxLoop')"));
  Run("again = AM:PlayEffectKeepAlive('fx', 'Loop', nil, nil, true)");
  EXPECT_TRUE(Eval<bool>("AM:IsEffectActive('fxLoop')"));  // the next play took the key
  StepBy(1.0f, 10);
  EXPECT_TRUE(Eval<bool>("again.node ~= nil"));  // keep-alive: never ended
}

TEST_F(AnimatorManagerTest, TimedChecksDDZAndARootDestroyedDuringTheWait) {
  Run("d = AM:DDZPlayEffect('fx', 'Once', 0, nil, note('ddz'))");
  Step(2);
  EXPECT_TRUE(Eval<bool>("d.node.activeSelf"));
  EXPECT_EQ(Eval<int>("d.node:GetComponent(Engine.ParticleRenderer).sortingOrder"), 3);
  StepBy(1.0f, 5);
  EXPECT_EQ(Seen(), "");  // a wait of 0 never ends it
  // A root destroyed during the wait still hears the end, with nil, and the key goes.
  Run("e = AM:DDZPlayEffect('fx', 'Plain', 0.5, nil, note('timed'))");
  Step();
  Run("Engine.Object.Destroy(e.node)");
  StepBy(0.25f, 2);
  EXPECT_EQ(Seen(), "timed:nil");
  EXPECT_FALSE(Eval<bool>("AM:IsEffectActive('fxPlain')"));
}

TEST_F(AnimatorManagerTest, AnEndingEffectLeavesAKeyThatNamesAnotherRoot) {
  Run("first = AM:PlayEffect('fx', 'Loop', nil, note('first'))");
  Run("Engine.Object.Destroy(first.node)");
  Step();
  // The destroyed root's key is taken by the next play; the old timed check still calls back
  // (with nil) but leaves the key that now names the new root.
  Run("second = AM:PlayEffect('fx', 'Loop', nil, nil)");
  StepBy(1.0f, 5);
  EXPECT_EQ(Seen(), "first:nil");
  EXPECT_TRUE(Eval<bool>("AM:IsEffectActive('fxLoop')"));
}

TEST_F(AnimatorManagerTest, MissingTemplatesFailWithAScriptErrorAndRecordNothing) {
  EXPECT_NE(ErrorOf("AM:PlayEffect('fx', 'Nope', nil, nil)").find("cannot load 'Nope'"), std::string::npos);
  EXPECT_GE(Logged("--LoadPrefab error:"), 1);
  EXPECT_FALSE(Eval<bool>("AM:IsEffectActive(nil)"));
  // A template without an animator is destroyed again, with an error line; playing it fails.
  EXPECT_TRUE(Eval<bool>("AM:LoadAnimator('fx', 'Bare') == nil"));
  EXPECT_EQ(Logged("'Bare' of 'fx' has no animator"), 1);
  EXPECT_NE(ErrorOf("AM:PlayAnimator('fx', 'Bare', nil, nil)").find("no animator to play"), std::string::npos);
  Step();
  EXPECT_EQ(engine::Node::Find("Bare"), nullptr);
}

TEST_F(AnimatorManagerTest, PlayAnimatorEndsByTheClipEventAndTheLastPlaysCallbackHearsIt) {
  Run("h = AM:PlayAnimator('fx', 'Hero', note('start1'), note('end1'))");
  Run("h2 = AM:PlayAnimator('fx', 'Hero', note('start2'), note('end2'))");
  EXPECT_TRUE(Eval<bool>("h == h2"));
  EXPECT_EQ(Seen(), "start1:Hero start2:Hero");
  auto* group = engine::Node::Find("Hero")->GetComponent<engine::CanvasGroup>();
  ASSERT_TRUE(group);
  EXPECT_FALSE(group->blocksRaycasts());  // AnimatorComplete's own group
  EXPECT_EQ(group->alpha(), 0.0f);
  Step();
  EXPECT_EQ(group->alpha(), 1.0f);
  Step(2);
  EXPECT_EQ(Seen(), "");
  Step();  // the clip's end, in the fourth frame of animation
  EXPECT_EQ(Seen(), "end2:Hero");
  EXPECT_TRUE(Eval<bool>("AM:LoadAnimator('fx', 'Hero').node == h.node"));
  Run("AM:StopAnimator('fxHero')");
  EXPECT_FALSE(Eval<bool>("h.node.activeSelf"));
}

TEST_F(AnimatorManagerTest, PlayAnimatorCompleteWatchesTheNewStateNotTheOldOne) {
  Run("w = AM:PlayAnimator_Complete('fx', 'Walker', note('start'), note('end'))");
  EXPECT_EQ(Seen(), "start:Walker");
  Step(4);
  EXPECT_EQ(Seen(), "");
  Step();  // the watcher sees the first loop's end (reached in the fourth frame)
  EXPECT_EQ(Seen(), "end:Walker");
  // Replayed while its last state has ended: no report before the new play has run.
  Run("AM:PlayAnimator_Complete('fx', 'Walker', note('start'), note('end'))");
  EXPECT_EQ(Seen(), "start:Walker");
  Step(4);
  EXPECT_EQ(Seen(), "");
  Step();
  EXPECT_EQ(Seen(), "end:Walker");
  // The watcher alone checks at once: it sees the state as it is.
  Step(5);
  Run("e = AM:AnimatorIsComplete(w.node:GetComponent(Engine.Animator), note('now')); e:MoveNext()");
  EXPECT_EQ(Seen(), "now:Walker");
  EXPECT_FALSE(Eval<bool>("e:MoveNext()"));
  // An animator destroyed while watched ends the watcher without a call.
  Run("AM:PlayAnimator_Complete('fx', 'Walker', nil, note('late')); Engine.Object.Destroy(w.node)");
  Step(10);
  EXPECT_EQ(Seen(), "");
}

}  // namespace
