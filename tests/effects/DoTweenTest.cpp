// DoTween end to end: Lua scripts over the real bindings, frames stepped by hand.

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Renderer.h"
#include "engine/Material.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using engine::Vector3;

// Each test hands host objects to Lua as globals, runs a script that starts tweens, and then
// advances the engine by fixed steps, so the elapsed time is a known sum and values can be checked
// against worked numbers. Results come back by two routes: engine state through the C++ pointers
// kept by the test, and script globals through Eval. Errors raised by a call are read with
// ErrorOf, those raised inside a frame with Logged. A Global call has to precede the Run that uses
// its name.
class DoTweenTest : public EffectsFixture {};

TEST_F(DoTweenTest, IntegerToReportsOnlyChanges) {
  Run(R"(
    seen = {}
    DoTween.To(nil, 0, 3, 1, function(v) seen[#seen + 1] = v end)
    DoTween.To(nil, 5, 5, 0.2, function(v) error("never") end)
  )");
  // 22 frames of 0.05 s make 1.1 s, past the end of both tweens, so the list read next is final.
  // The start value 0 is missing from it because only a change is reported.
  StepBy(0.05f, 22);
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ',')"), "1,2,3");
  // The setter of the 5 to 5 tween raises an error, so an unwanted report would leave a log entry.
  EXPECT_EQ(Logged("never"), 0);
}

TEST_F(DoTweenTest, FadesAndColoursOnUiGraphics) {
  engine::Graphic* g = GraphicNode("img");
  Run(R"(
    done = 0
    DoTween.FadeTo(img, 128, 1):OnComplete(function() done = done + 1 end)
  )");
  StepBy(0.02f, 50);  // 1.0 s: the tween lasts 1.00001 s
  EXPECT_EQ(Eval<int>("done"), 0);
  StepBy(0.02f);
  EXPECT_EQ(Eval<int>("done"), 1);
  // Scripts give colour parts on a scale of 0 to 255 while the graphic holds 0 to 1, so 128
  // becomes about 0.502.
  EXPECT_NEAR(g->color().a, 128.0f / 255, 1e-5);
  // Duration 0: red after one update, and the completion fires.
  Run(R"(DoTween.ColorTo(img, {r = 255, g = 0, b = 0, a = 255}, 0):OnComplete(function() red = true end))");
  StepBy(0.02f);
  EXPECT_TRUE(Eval<bool>("red"));
  EXPECT_EQ(g->color(), engine::Color::red());
}

TEST_F(DoTweenTest, AMissingGraphicGivesATimerThatStillCallsBack) {
  engine::Node* bare = engine::Node::New("bare");
  Global("bare", bare);
  engine::Graphic* below = GraphicNode("child", bare);
  // The callback compares its argument with the global t, which is assigned only after the whole
  // chain has returned. That works because completion comes in a later frame.
  Run(R"(
    t = DoTween.FadeToAll(bare, 0, 0.5):OnComplete(function(o) same = (o == t) end)
  )");
  StepBy(0.02f);
  EXPECT_LT(below->tint().a, 1.0f);  // the subtree fade began with the empty tween
  StepBy(0.5f);
  EXPECT_TRUE(Eval<bool>("same"));  // the callback receives the object itself
}

TEST_F(DoTweenTest, AfterInitTimeScaleZeroStopsOnlyTheCrossFades) {
  engine::Graphic* g = GraphicNode("img");
  engine::Graphic* sub = GraphicNode("sub", g->node());
  Run("DoTween.Init() DoTween.FadeToAll(img, 0, 1)");
  engine::Time::SetTimeScale(0);
  // Two frames of 0.25 s are half of the 1 s fade, so alpha falls from 1 to 0.5 even though the
  // time scale is 0.
  StepBy(0.25f, 2);
  EXPECT_NEAR(g->color().a, 0.5f, 1e-3);     // the tween runs on real time, in the late pass
  EXPECT_FLOAT_EQ(sub->tint().a, 1.0f);      // the cross-fade runs on game time
  EXPECT_EQ(engine::tween::Tweens::defaults().updateKind, engine::tween::UpdateKind::kLate);
}

TEST_F(DoTweenTest, LoopOnASequenceRestartsAndOnAMoveGoesBackAndForth) {
  engine::Node* n = engine::Node::New("n");
  Global("n", n);
  auto* camNode = engine::Node::New("cam");
  auto* cam = camNode->AddComponent<engine::Camera>();
  cam->SetOrthographic(true);
  Global("cam", static_cast<engine::Object*>(cam));
  // The script passes a screen point. Its world position is taken from the same camera beforehand,
  // so the check follows the camera's own conversion.
  const Vector3 world = cam->ScreenToWorldPoint({100, 50, 10});
  Run(R"(
    DoTween.MoveTo(n, {x = 100, y = 50, z = 10}, 1, cam):Loop(2, 1)
    steps = 0
    local s = DoTween.Sequence()
    s:Append(DoTween.NoneTo(nil, 0.5):OnComplete(function() steps = steps + 1 end)):Loop(2, 1)
  )");
  // The tolerance grows with the distance travelled, because the missing 0.00001 s leaves a gap
  // proportional to it, and it never goes below 0.001.
  const float near = 1e-3f * std::max(1.0f, world.magnitude());  // 1 s of 1.00001 s
  StepBy(0.5f, 2);
  EXPECT_LT(Vector3::Distance(n->transform()->position(), world), near);
  // The second pair of frames brings the move back to the origin. It also leaves time for a
  // surplus round of the sequence, whose two rounds of 0.5 s are over by about 1 s, to show up in
  // steps.
  StepBy(0.5f, 2);
  EXPECT_LT(n->transform()->position().magnitude(), near);
  EXPECT_EQ(Eval<int>("steps"), 2);  // played twice forward: no yoyo on sequences
}

TEST_F(DoTweenTest, ShakesLastExactlyAndPickTheirFormByTheStrength) {
  engine::Node* n = engine::Node::New("n");
  Global("n", n);
  Run(R"(
    DoTween.ShakePosition(n, 0.5, {x = 1, y = 0, z = 0}, 10, 90, false):OnComplete(function() shook = true end)
  )");
  // 24 frames reach 0.48 s of the 0.5 s shake. The strength has y = 0, so y must stay exactly 0
  // throughout. The 25th frame then completes it, with no extra frame as the fades need.
  for (int i = 0; i < 24; ++i) {
    StepBy(0.02f);
    EXPECT_EQ(n->transform()->position().y, 0.0f);
  }
  EXPECT_FALSE(Eval<bool>("shook == true"));
  StepBy(0.02f);
  EXPECT_TRUE(Eval<bool>("shook"));
  EXPECT_EQ(n->transform()->position(), Vector3());
  // A plain number as strength, in place of a table, selects the other form. The last argument
  // turns on snapping to whole numbers.
  Run("DoTween.ShakePosition(n, 0.2, 1, 10, 90, true)");
  StepBy(0.02f);
  const Vector3 p = n->transform()->position();
  EXPECT_EQ(p.x, std::round(p.x));  // snapping
}

TEST_F(DoTweenTest, CallbacksReplaceOperationsAfterKillAndErrors) {
  engine::Node* n = engine::Node::New("n");
  Global("n", n);
  Run(R"(
    calls = ''
    t = DoTween.LocalMoveTo(n, {x = 1, y = 0, z = 0}, 0.1)
    t:OnComplete(function() calls = calls .. 'first' end):OnComplete(function() calls = calls .. 'second' end)
  )");
  StepBy(0.1f, 2);
  EXPECT_EQ(Eval<std::string>("calls"), "second");
  // The library removed it: every operation is harmless.
  Run("t:Play():Pause():Restart():Kill(true):Ease(3):Loop(2):Loop(2, 1):OnUpdate(function() end)");
  EXPECT_FALSE(Eval<bool>("t:IsPlaying() or t:IsComplete()"));
  // Kinds that do not fit do nothing; a missing other object or node is an error naming it.
  Run("t:Append(t):AppendInterval(1) DoTween.Sequence():From()");
  EXPECT_NE(ErrorOf("DoTween.Sequence():Append(nil)").find("the other tween is nil"), std::string::npos);
  EXPECT_NE(ErrorOf("DoTween.LocalMoveTo(nil, {x = 1, y = 0, z = 0}, 1)").find("DoTween.LocalMoveTo: node is nil"),
            std::string::npos);
  EXPECT_NE(ErrorOf("DoTween.MoveTo(n, {x = 1, y = 0, z = 0}, 1, nil)").find("camera is nil"), std::string::npos);
  EXPECT_NE(ErrorOf("DoTween.FadeParticleColor(n, {r = 1, g = 1, b = 1, a = 1}, 1)").find("no renderer"),
            std::string::npos);
  // t has already ended here, so wrong arguments still raise an error where fitting calls on it do
  // nothing. The message uses the bound class name, not the name scripts know.
  EXPECT_NE(ErrorOf("t:Loop('x', {})").find("invalid arguments to method: Tebrix_DoTween.Loop"), std::string::npos);
  EXPECT_NE(ErrorOf("DoTween.ShakePosition(n, 1, 'x', 1, 1, false)").find("invalid arguments"), std::string::npos);
  EXPECT_EQ(Eval<bool>("DoTween.New == nil"), true);
  EXPECT_NE(Eval<std::string>("tostring(t)").find("Tebrix_DoTween"), std::string::npos);
  EXPECT_TRUE(Eval<bool>("Tebrix_DoTween == nil"));  // only the plain name
}

TEST_F(DoTweenTest, AThrowingScriptCallbackIsLoggedWithItsTraceback) {
  engine::Node* a = engine::Node::New("a");
  engine::Node* b = engine::Node::New("b");
  Global("a", a);
  Global("b", b);
  Run(R"(
    DoTween.LocalMoveTo(a, {x = 1, y = 0, z = 0}, 1):OnUpdate(function() error('bad callback') end)
    DoTween.LocalMoveTo(b, {x = 1, y = 0, z = 0}, 1)
  )");
  // One frame of half the duration keeps the error count at 1. Both nodes must stand at 0.5: the
  // error stops neither the tween that raised it nor the one started after it.
  StepBy(0.5f);
  EXPECT_EQ(Logged("bad callback"), 1);
  EXPECT_EQ(Logged("stack traceback"), 1);
  EXPECT_NEAR(a->transform()->localPosition().x, 0.5f, 1e-3);
  EXPECT_NEAR(b->transform()->localPosition().x, 0.5f, 1e-3);
}

TEST_F(DoTweenTest, FadeParticleColorUsesTheRenderersOwnMaterialOnce) {
  engine::Node* n = engine::Node::New("fx");
  auto* r = n->AddComponent<engine::Renderer>();
  auto shared = std::make_shared<engine::Material>("Particles/Additive");
  r->SetSharedMaterial(shared);
  Global("fx", n);
  Run("DoTween.FadeParticleColor(fx, {r = 255, g = 0, b = 0, a = 255}, 0)");
  engine::Material* own = r->material();
  Run("DoTween.FadeParticleColor(fx, {r = 0, g = 255, b = 0, a = 255}, 0)");
  EXPECT_EQ(r->material(), own);  // the same instance, not a copy per call
  // Both tweens have duration 0 and land in this one frame, so the green one, started last,
  // decides the final colour.
  StepBy(0.02f);
  EXPECT_EQ(own->GetColor("_TintColor"), engine::Color::green());
  EXPECT_EQ(shared->GetColor("_TintColor"), engine::Color::white());
}

TEST_F(DoTweenTest, TheTweenModuleAndEngineRandom) {
  engine::Node* n = engine::Node::New("n");
  Global("n", n);
  Run(R"(
    local d = DoTween.LocalMoveTo(n, {x = 1, y = 0, z = 0}, 1)
    killed = Tween.Tweens.Kill(n)
    Engine.Random.InitState(42)
    r1 = Engine.Random.value
    Engine.Random.InitState(42)
    r2 = Engine.Random.value
    i = Engine.Random.Range(0, 3)
    f = Engine.Random.Range(0.5, 0.75)
  )");
  // The tween is found by the node it moves, and Kill returns how many it ended.
  EXPECT_EQ(Eval<int>("killed"), 1);
  EXPECT_EQ(Eval<double>("r1"), Eval<double>("r2"));
  EXPECT_EQ(Eval<int>("Tween.Ease.OutQuad"), 6);
  EXPECT_EQ(Eval<int>("Tween.Ease.InOutFlash"), 35);
  EXPECT_EQ(Eval<int>("Tween.LoopType.Yoyo + Tween.RotateMode.AddLocal + Tween.PathType.CatmullRom"), 5);
  EXPECT_EQ(Eval<int>("Tween.PathMode.SideScroller2D"), 3);
  // Whole arguments give a whole number with the upper bound left out, while fractional ones give
  // a fraction that may equal the upper bound.
  EXPECT_TRUE(Eval<bool>("i >= 0 and i < 3 and i == math.floor(i)"));
  EXPECT_TRUE(Eval<bool>("f >= 0.5 and f <= 0.75"));
  engine::tween::Tween* raw = engine::tween::LocalMove(n->transform(), {2, 0, 0}, 1);
  Global("raw", raw);
  EXPECT_TRUE(Eval<bool>("raw:IsActive() and raw:IsPlaying() and not raw:IsComplete()"));
  // The paused state is stored before Kill, because a killed raw tween counts as nil for scripts
  // afterwards.
  Run("raw:Pause() paused = not raw:IsPlaying() raw:Kill()");
  EXPECT_TRUE(Eval<bool>("paused and IsNil(raw)"));
  EXPECT_NEAR(Eval<double>(R"(Engine.AnimationCurve.New(Engine.CurveKey.New(0, 0), Engine.CurveKey.New(1, 1)):Evaluate(0.5))"),
              0.5, 1e-6);
}

}  // namespace
