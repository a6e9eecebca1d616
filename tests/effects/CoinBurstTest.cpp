// The lobby coin burst from scripts, with a seeded random service, and the easing table.

#include <cmath>

#include "effects/HallCoinEffect.h"
#include "effects/Hall_CoinMotion.h"
#include "effects/Hall_EaseFunc.h"
#include "engine/NodeTemplate.h"
#include "engine/Random.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using engine::Vector3;
using hostcore::Hall_CoinMotion;
using hostcore::Hall_EaseFunc;

std::shared_ptr<engine::NodeTemplate> Coin(bool withMotion = true) {
  engine::Json tree;
  std::string error;
  const char* text = withMotion ? R"({"name": "Coin", "components": [{"type": "Hall_CoinMotion", "fields": {
      "_expandSpeed": 2, "_moveSpeed": 4, "_expandLenghtMin": 50, "_expandLenghtMax": 100,
      "_scale1": [0.5, 0.5, 1], "_scale2": [1, 1, 1], "_scale3": [0.2, 0.2, 1]}}]})"
                                : R"({"name": "Coin"})";
  EXPECT_TRUE(engine::Json::Parse(text, tree, error)) << error;
  return engine::NodeTemplate::FromTree("coin", tree, error);
}

class CoinBurstTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    engine::Node* root = engine::Node::New("Burst");
    root->transform()->SetPosition({10, 0, 0});
    base = engine::Node::New("Base");
    base->transform()->SetPosition({110, 20, 0});
    aim = engine::Node::New("Aim");
    aim->transform()->SetPosition({410, 320, 0});
    effect = root->AddComponent<hostcore::HallCoinEffect>();
    Global("fx", effect);
    Global("base", base->transform());
    Global("aim", aim->transform());
    Run("fx.baseNode = base; fx.aimNode = aim; arrived = 0");
    effect->coinPrefab = Coin();
  }
  std::vector<Hall_CoinMotion*> Coins() const { return effect->node()->GetComponentsInChildren<Hall_CoinMotion>(); }

  engine::Node* base = nullptr;
  engine::Node* aim = nullptr;
  hostcore::HallCoinEffect* effect = nullptr;
};

TEST_F(CoinBurstTest, ThreeCoinsOneIntervalApartAndOneCallWhenTheFirstArrives) {
  engine::Random::InitState(7);
  Run("fx:ActiveEffect(3, 0.2, function() arrived = arrived + 1 end)");
  EXPECT_EQ(effect->basePos, (Vector3{100, 20, 0}));  // in the effect node's space
  EXPECT_EQ(effect->aimPos, (Vector3{400, 320, 0}));
  base->transform()->SetPosition({0, 0, 0});  // moved after the call: changes nothing
  std::vector<int> madeAt;
  for (int frame = 1; frame <= 40; ++frame) {
    const std::size_t before = Coins().size();
    StepBy(0.02f);
    if (Coins().size() > before) madeAt.push_back(frame);
  }
  EXPECT_EQ(madeAt, (std::vector<int>{10, 20, 30}));  // 0.2, 0.4 and 0.6 s
  for (Hall_CoinMotion* c : Coins()) {
    // Spread around the call's base, on the upper half circle.
    const Vector3 d = c->_curAimPos - Vector3{100, 20, 0};
    EXPECT_GE(d.y, 0);
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 75, 25.001f);
    EXPECT_EQ(c->_aimPos, (Vector3{400, 320, 0}));
  }
  // Spread 0.5 s, one frame to turn, flight 0.25 s: the first coin lands near 0.97 s.
  StepBy(0.02f, 7);
  EXPECT_EQ(Eval<int>("arrived"), 0);
  StepBy(0.02f, 2);
  EXPECT_EQ(Eval<int>("arrived"), 1);
  StepBy(0.02f, 40);
  EXPECT_EQ(Eval<int>("arrived"), 1);
  EXPECT_TRUE(Coins().empty());
}

TEST_F(CoinBurstTest, NoCoinsForACountOfZeroAndASecondBurstSharesTheCounter) {
  Run("fx:ActiveEffect(0, 0.1, function() arrived = arrived + 1 end); fx:ActiveEffect(-2, 0.1, nil)");
  StepBy(0.02f, 100);
  EXPECT_TRUE(Coins().empty());
  EXPECT_EQ(Eval<int>("arrived"), 0);
  // A burst of 4 and, half way through its first wait, a burst of 2: both routines draw from
  // the one counter (now 2), each checking it before its wait, so the older one makes a third
  // coin (0.2 s: older, 0.3 s: newer, 0.4 s: older). The new function is heard by the first
  // coin made, once; the old one never.
  Run("first = 0; second = 0; fx:ActiveEffect(4, 0.2, function() first = first + 1 end)");
  StepBy(0.02f, 5);
  Run("fx:ActiveEffect(2, 0.2, function() second = second + 1 end)");
  int made = 0;
  for (int i = 0; i < 60; ++i) {
    const std::size_t before = Coins().size();
    StepBy(0.02f);
    made += static_cast<int>(Coins().size() > before);
  }
  EXPECT_EQ(effect->_coinNum, -1);
  EXPECT_EQ(made, 3);
  StepBy(0.02f, 100);
  EXPECT_EQ(Eval<int>("first"), 0);
  EXPECT_EQ(Eval<int>("second"), 1);
}

TEST_F(CoinBurstTest, SpreadPointsOnTheUpperHalfCircleFromTheSeededGenerator) {
  // Seeds whose first draw is the angle we want.
  auto seedFor = [](int degrees) {
    for (std::uint32_t s = 1; s < 200000; ++s) {
      engine::Random::InitState(s);
      if (engine::Random::Range(0, 180) == degrees) return s;
    }
    return 0u;
  };
  for (int degrees : {0, 90}) {
    const std::uint32_t seed = seedFor(degrees);
    ASSERT_NE(seed, 0u);
    engine::Random::InitState(seed);
    engine::Random::Range(0, 180);
    const float length = engine::Random::Range(50.0f, 100.0f);
    engine::Random::InitState(seed);
    effect->basePos = {100, 20, 0};
    effect->aimPos = {400, 320, 0};
    effect->CreateCoin();
    Hall_CoinMotion* c = Coins().back();
    const Vector3 p = c->_curAimPos;
    EXPECT_NEAR(p.x, degrees == 0 ? 100 + length : 100, 1e-3) << degrees;
    EXPECT_NEAR(p.y, degrees == 0 ? 20 : 20 + length, 1e-3) << degrees;
    EXPECT_EQ(p.z, 0);
  }
  // No draw reaches 180 degrees.
  engine::Random::InitState(1);
  int top = 0;
  for (int i = 0; i < 20000; ++i) top = std::max(top, engine::Random::Range(0, 180));
  EXPECT_EQ(top, 179);
}

TEST_F(CoinBurstTest, MissingReferencesAndCoinsWithoutMotionAreRefused) {
  effect->coinPrefab = nullptr;
  Run("fx:ActiveEffect(3, 0.1, nil)");
  EXPECT_EQ(Logged("coinPrefab, baseNode and aimNode must be set"), 1);
  StepBy(0.1f, 10);
  EXPECT_TRUE(effect->node()->transform()->childCount() == 0);
  effect->coinPrefab = Coin(false);
  Run("fx:ActiveEffect(2, 0.1, nil)");
  StepBy(0.1f, 3);
  EXPECT_EQ(Logged("has no Hall_CoinMotion"), 2);
  StepBy(0.1f);
  EXPECT_EQ(effect->node()->transform()->childCount(), 0);
  EXPECT_TRUE(Eval<bool>("fx.baseNode == base and fx.aimNode == aim"));
}

TEST(HallEaseFuncTest, TheTableAtZeroHalfAndOne) {
  struct Case {
    const char* name;
    float (*f)(float);
    float at0, atHalf, at1;
  } cases[] = {
      {"BackEaseOut", &Hall_EaseFunc::BackEaseOut, 0, 0.25f * (-1.350790f + 1.70158f) + 1, 1},
      {"BackEaseIn", &Hall_EaseFunc::BackEaseIn, 0, 0.25f * (1.350790f - 1.70158f), 1},
      {"ElasticEaseOut", &Hall_EaseFunc::ElasticEaseOut, 0,
       std::exp2(-4.0f) * std::sin(2 * 3.14159265f * 0.425f / 0.3f) + 1, 1},
      {"QuadEaseOut", &Hall_EaseFunc::QuadEaseOut, 0, 0.75f, 1},
      {"QuadEaseIn", &Hall_EaseFunc::QuadEaseIn, 0, 0.125f, 1},
      {"ExpoEaseOut", &Hall_EaseFunc::ExpoEaseOut, 0, 1 - 1.0f / 32, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.f(0), c.at0, 1e-5) << c.name;
    EXPECT_NEAR(c.f(0.5f), c.atHalf, 1e-5) << c.name;
    EXPECT_NEAR(c.f(1), c.at1, 1e-5) << c.name;
  }
  EXPECT_GT(Hall_EaseFunc::BackEaseOut(0.8f), 1.0f);  // the overshoot
  EXPECT_LT(Hall_EaseFunc::BackEaseIn(0.2f), 0.0f);   // the dip
  EXPECT_EQ(Hall_EaseFunc::Lerp(2, 4, 1.5f), 5.0f);   // not clamped
}

}  // namespace
