// The line renderer, and the effect kinds' template fields.

#include <gtest/gtest.h>

#include <string>

#include "engine/Animator.h"
#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/LineRenderer.h"
#include "engine/Node.h"
#include "engine/NodeTemplate.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "tests/support/Assets.h"

namespace {

using namespace engine;

// Copies the characters one for one, with no terminating zero, so the bundle holds just the JSON
// text.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(LineRendererTest, PointsWidthsColoursAndBoundsInEitherSpace) {
  Engine eng;
  Node* n = Node::New("Line");
  n->transform()->SetPosition({10, 0, 0});
  auto* line = n->AddComponent<LineRenderer>();
  // Point 0 is never set below; the bounds further down count on it being at the origin.
  line->SetPositionCount(3);
  line->SetPosition(1, {2, 4, 0});
  line->SetPosition(2, {-2, 1, 0});
  line->SetPosition(7, {9, 9, 9});  // ignored
  EXPECT_EQ(line->GetPosition(7), (Vector3{}));
  line->SetStartWidth(2);
  line->SetEndWidth(0);
  // Width runs linearly along the line: 2 + (0 - 2) * 0.25 = 1.5.
  EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 1.5f);
  line->SetStartColor(Color(1, 0, 0, 1));
  line->SetEndColor(Color(0, 0, 1, 0));
  EXPECT_FLOAT_EQ(line->colorGradient().Evaluate(0.5f).b, 0.5f);
  EXPECT_FLOAT_EQ(line->startColor().r, 1.0f);
  EXPECT_FLOAT_EQ(line->endColor().a, 0.0f);
  // In world space the node's x of 10 plays no part: x is -2 from point 2, y is 0 from point 0.
  // The start width of 2 does not widen the box.
  EXPECT_EQ(line->bounds().min(), (Vector3{-2, 0, 0}));
  line->SetUseWorldSpace(false);
  // Points now count from the node, so the largest corner (2, 4, 0) moves by (10, 0, 0).
  EXPECT_EQ(line->bounds().max(), (Vector3{12, 4, 0}));
}

TEST(EffectFieldsTest, TemplatesSetAnimatorParticleAndLineFields) {
  Engine eng;
  const std::string controller = R"({"layers": [{"states": [{"name": "Spin"}]}]})";
  const std::string tpl = R"({"name": "Fx", "components": [
      {"type": "Animator", "fields": {"controller": "spin", "speed": 2}},
      {"type": "ParticleSystem", "fields": {"duration": 0.5, "loop": false, "bursts": [[0, 3]], "rateOverTime": 0}},
      {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 2, 3]], "loop": true, "sortingOrder": 4,
                                          "colorGradient": {"colorKeys": [[1, 0, 0, 0], [0, 1, 0, 1]]}}}]})";
  AssetBundle* bundle = halltest::MemoryBundle({{"assets/fx/spin.controller.json", Bytes(controller)},
                                                {"assets/fx/fx.node.json", Bytes(tpl)}});
  ASSERT_TRUE(bundle);
  auto* t = bundle->LoadAsset("fx", AssetKind::NodeTemplate)->As<NodeTemplate>();
  ASSERT_TRUE(t);
  Node* fx = t->Instantiate();
  auto* a = fx->GetComponent<Animator>();
  ASSERT_TRUE(a && a->controller());
  EXPECT_EQ(a->controller()->name(), "spin");
  EXPECT_EQ(a->speed(), 2.0f);
  // Holds before any step: with no default state named, the layer starts in its first one.
  EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Spin");
  auto* ps = fx->GetComponent<ParticleSystem>();
  EXPECT_FALSE(ps->main.loop);
  ASSERT_EQ(ps->emission.bursts.size(), 1u);
  EXPECT_EQ(ps->emission.bursts[0].count, 3);
  auto* line = fx->GetComponent<LineRenderer>();
  EXPECT_TRUE(line->loop());
  EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 3}));
  EXPECT_EQ(line->sortingOrder(), 4);
  // Each colour key is red, green, blue, then time, so the second is pure green at 1.
  EXPECT_FLOAT_EQ(line->colorGradient().Evaluate(1).g, 1.0f);
  eng.Step(0.25f);
  // Nothing calls Play here, so the system started by itself. The rate is 0, so all three
  // particles come from the burst at time 0.
  EXPECT_EQ(ps->particleCount(), 3);
}

}  // namespace
