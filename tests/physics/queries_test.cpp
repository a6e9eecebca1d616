// Rays, sphere sweeps and point queries: masks, distances, the trigger setting, orders and
// ties, refused inputs, and a randomized cross-check against brute force.

#include <cmath>
#include <random>

#include "PhysicsFixture.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Shapes.h"

namespace phystest {
namespace {

using namespace engine;

// Along +z the near faces lie at 1.5 (Trigger), 4.5 (Near) and 9.5 (Far), and the cases below pick
// among them by mask, distance and trigger setting.
TEST_F(PhysicsTest, RaysObeyMaskDistanceAndTheTriggerSetting) {
  auto* near = With<SphereCollider>("Near", {0, 0, 5});
  near->node()->SetLayer(3);
  auto* far = With<BoxCollider>("Far", {0, 0, 10});
  auto* trigger = With<SphereCollider>("Trigger", {0, 0, 2});
  trigger->SetIsTrigger(true);
  const Ray ray{{0, 0, 0}, {0, 0, 1}};

  auto hit = Physics::Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->name(), "Trigger");
  EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
  EXPECT_EQ(hit->point, (Vector3{0, 0, 1.5f}));
  EXPECT_EQ(hit->normal, (Vector3{0, 0, -1}));

  struct Case {
    float distance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expect;  // nullptr: no hit
  };
  // ~(1 << 3) covers all layers but 3 and so hides Near. The limit is inclusive: 9.5 still reaches
  // Far's face, while 4 falls short of it. Zero, negative and NaN distances give no hit.
  const Case cases[] = {
      {Physics::kInfinity, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Near"},
      {Physics::kInfinity, ~(1 << 3), QueryTriggerInteraction::Ignore, "Far"},
      {4.0f, ~(1 << 3), QueryTriggerInteraction::Ignore, nullptr},
      {9.5f, ~(1 << 3), QueryTriggerInteraction::Ignore, "Far"},  // the box's face is at 9.5
      {1.0f, -1, QueryTriggerInteraction::Collide, nullptr},
      {0.0f, -1, QueryTriggerInteraction::Collide, nullptr},
      {std::nanf(""), -1, QueryTriggerInteraction::Collide, nullptr},
      {-3.0f, -1, QueryTriggerInteraction::Collide, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " " + std::to_string(c.mask));
    auto h = Physics::Raycast(ray, c.distance, c.mask, c.triggers);
    if (!c.expect) {
      EXPECT_FALSE(h);
    } else {
      ASSERT_TRUE(h);
      EXPECT_EQ(h->node->name(), c.expect);
    }
  }
  // The switch changes what a query without its own setting does: the plain ray now skips Trigger,
  // but a query that asks for Collide still gets all three.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::Raycast(ray)->node->name(), "Near");
  EXPECT_EQ(Physics::RaycastAll(ray, Physics::kInfinity, -1, QueryTriggerInteraction::Collide).size(), 3u);
  // Nearest first in the all-hits form.
  const auto all = Physics::RaycastAll(ray, Physics::kInfinity, -1, QueryTriggerInteraction::Collide);
  EXPECT_EQ(all[0].node->name(), "Trigger");
  EXPECT_EQ(all[2].node->name(), "Far");
  // Zero and non-finite directions find nothing; a ray from inside a collider does not hit it.
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {std::nanf(""), 0, 1}}));
  // The ray starts at Near's centre, so Near is skipped and Far is hit; a 2D ray from inside a
  // collider reports that collider instead.
  EXPECT_EQ(Physics::Raycast(Ray{{0, 0, 5}, {0, 0, 1}})->node->name(), "Far");
  (void)far;
}

TEST_F(PhysicsTest, TheDefaultMaskLeavesOutIgnoreRaycastAndHitsNameTheBodysNode) {
  Node* body = At("Body", {0, 0, 5});
  body->AddComponent<RigidBody>();
  auto* part = With<SphereCollider>("Part", {0, 0, 0}, body);
  auto hit = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node.get(), body);
  EXPECT_EQ(hit->collider.get(), part);
  EXPECT_EQ(hit->rigidbody.get(), body->GetComponent<RigidBody>());
  // Part moves to layer 2 while Body keeps its layer, so the mask is tested against the collider's
  // own node although the hit names the body's.
  part->node()->SetLayer(2);
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}));
}

// Hits come back in creation order, so a caller that wants the nearest must compare distances:
// here they run 7.9, about 4.17 twice, then 0.
TEST_F(PhysicsTest, SphereSweepsReturnEveryHitInCreationOrderAndStartOverlapsAtZero) {
  auto* third = With<SphereCollider>("Made1st", {0, 0, 9});
  auto* tieA = With<BoxCollider>("Made2nd", {1, 0, 5});
  auto* tieB = With<BoxCollider>("Made3rd", {-1, 0, 5});
  auto* start = With<SphereCollider>("Made4th", {0, 0, 0.2f});
  With<SphereCollider>("Missed", {5, 0, 5});
  // The direction has length 2, yet distances come out in world units, so its length must not
  // scale them; otherwise 7.9 would read 3.95.
  const auto hits = Physics::SphereSweep({0, 0, 0}, 0.6f, {0, 0, 2}, 20);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider.get(), third);
  EXPECT_EQ(hits[1].collider.get(), tieA);
  EXPECT_EQ(hits[2].collider.get(), tieB);
  EXPECT_EQ(hits[3].collider.get(), start);
  EXPECT_FLOAT_EQ(hits[3].distance, 0);
  EXPECT_EQ(hits[3].point, (Vector3{0, 0, 0}));
  // The boxes at x ±1 (inner faces at ±0.5) tie: the 0.6 sphere meets both near edges at once.
  EXPECT_NEAR(hits[1].distance, hits[2].distance, 1e-4f);
  // The path of the sphere's centre passes 0.5 beside the edge, so contact begins sqrt(0.36 −
  // 0.25) ≈ 0.332 before z = 4.5, at about 4.168.
  EXPECT_NEAR(hits[1].distance, 4.5f - std::sqrt(0.6f * 0.6f - 0.5f * 0.5f), 1e-3f);
  EXPECT_NEAR(hits[0].distance, 9 - 1.1f, 1e-4f);
  for (float bad : {0.0f, -1.0f, std::nanf(""), Physics::kInfinity})
    EXPECT_TRUE(Physics::SphereSweep({0, 0, 0}, bad, {0, 0, 1}, 20).empty());
  EXPECT_TRUE(Physics::SphereSweep({0, 0, 0}, 1, {0, 0, 0}, 20).empty());
  EXPECT_TRUE(Physics::SphereSweep({0, 0, 0}, 1, {0, 0, 1}, 0).empty());
}

TEST_F(PhysicsTest, TwoDimensionalRaysAndPointsSeeTheXyPlane) {
  auto* box = With<BoxCollider2D>("Box", {4, 0, 7});  // z does not matter
  box->SetSize({2, 2});
  auto* circle = With<CircleCollider2D>("Circle", {0, 0, 0});
  circle->SetRadius(1);
  auto hit = Physics2D::Raycast({-5, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.get(), circle);
  EXPECT_NEAR(hit->distance, 4, 1e-4f);
  EXPECT_EQ(hit->normal, (Vector2{-1, 0}));
  // From inside: a hit at distance 0.
  auto inside = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->collider.get(), circle);
  EXPECT_FLOAT_EQ(inside->distance, 0);
  EXPECT_EQ(Physics2D::RaycastAll({-5, 0}, {1, 0}).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapPoint({4.9f, 0.9f}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({5.1f, 0}), nullptr);
  // Turned by 45 degrees, the square has its corners on the axes, 1.414 from its centre. The
  // offset (0.9, 0.9) is now outside, since 0.9 + 0.9 = 1.8 is more than 1.414, and (0, 1.35) is
  // inside.
  box->transform()->SetLocalEulerAngles({0, 0, 45});
  EXPECT_EQ(Physics2D::OverlapPoint({4.9f, 0.9f}), nullptr) << "the corner turned away";
  EXPECT_EQ(Physics2D::OverlapPoint({4, 1.35f}), box);
  EXPECT_FALSE(Physics::Raycast(Ray{{-5, 0, 0}, {1, 0, 0}})) << "3D queries do not see 2D colliders";
}

// Brute force: march along the ray in small steps, testing the point against each shape.
TEST_F(PhysicsTest, RandomRaysSweepsAndOverlapsAgreeWithBruteForce) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> pos(-4, 4), size(0.2f, 1.5f), angle(0, 360);
  std::vector<ColliderBase*> colliders;
  for (int i = 0; i < 24; ++i) {
    Node* n = At("C" + std::to_string(i), {pos(rng), pos(rng), pos(rng)});
    n->transform()->SetLocalEulerAngles({angle(rng), angle(rng), angle(rng)});
    n->transform()->SetLocalScale({size(rng), size(rng), size(rng)});
    switch (i % 3) {
      case 0: colliders.push_back(n->AddComponent<SphereCollider>()); break;
      case 1: {
        auto* b = n->AddComponent<BoxCollider>();
        b->SetSize({size(rng), size(rng), size(rng)});
        colliders.push_back(b);
        break;
      }
      default: {
        auto* c = n->AddComponent<CapsuleCollider>();
        c->SetRadius(size(rng) / 3);
        c->SetHeight(size(rng) * 2);
        c->SetDirection(i % 2 ? 2 : 0);
        colliders.push_back(c);
      }
    }
  }
  const float step = 0.002f;
  for (int r = 0; r < 60; ++r) {
    const Vector3 o{pos(rng) * 2, pos(rng) * 2, pos(rng) * 2};
    const Vector3 d = (Vector3{pos(rng), pos(rng), pos(rng)} - o).normalized();
    // Odd rays carry a radius of 0.3 and act as sphere sweeps, even ones are plain rays.
    // ContainsPoint and CastRay get the same radius, or their results could not be compared.
    const float radius = r % 2 ? 0.3f : 0.0f;
    // Brute force nearest entry for each collider (start overlaps: distance 0).
    for (ColliderBase* c : colliders) {
      // Both methods work on this same world shape, so the comparison covers the cast and not how
      // position, rotation and scale become a shape.
      const physics::Shape s = c->WorldShape();
      float brute = -1;
      for (float t = 0; t < 16; t += step)
        if (physics::ContainsPoint(s, o + d * t, radius)) {
          brute = t;
          break;
        }
      const physics::RayHit h = physics::CastRay(o, d, 16, s, radius);
      SCOPED_TRACE("ray " + std::to_string(r) + " " + c->node()->name());
      if (brute < 0) {
        // An exact hit in the last 0.004 of the range may fall between the last sample and 16, so
        // it is allowed though the march found none.
        EXPECT_TRUE(!h.hit || h.distance > 16 - 2 * step) << "exact hit at " << h.distance;
      } else {
        ASSERT_TRUE(h.hit);
        // The first sample inside lies up to one step past the true entry; two steps, 0.004, leave
        // room for float rounding in t.
        EXPECT_NEAR(h.inside ? 0 : h.distance, brute, 2 * step);
      }
    }
    if (radius > 0) {
      const auto hits = Physics::SphereSweep(o, radius, d, 16, -1);
      // CastRay, just checked against the march, now serves as the reference for the number of
      // hits the world query returns. Radius 0 is left out because SphereSweep returns nothing for
      // it.
      int expected = 0;
      for (ColliderBase* c : colliders)
        if (physics::CastRay(o, d, 16, c->WorldShape(), radius).hit) ++expected;
      EXPECT_EQ(static_cast<int>(hits.size()), expected);
    }
  }
  // The step's sweep over bounds finds exactly the pairs the exact test finds among all.
  for (ColliderBase* c : colliders) c->SetIsTrigger(true);
  // These colliders have no bodies, so without the trigger flag the step would form no pairs at
  // all.
  FixedStep();
  std::size_t brutePairs = 0;
  for (std::size_t i = 0; i < colliders.size(); ++i)
    for (std::size_t j = i + 1; j < colliders.size(); ++j)
      if (physics::Overlap(colliders[i]->WorldShape(), colliders[j]->WorldShape())) ++brutePairs;
  EXPECT_EQ(physics::CollisionWorld::Of(false).pairCount(), brutePairs);
}

// Overlap of two shapes against sampling: points of A's volume found inside B mean overlap.
TEST_F(PhysicsTest, ShapeOverlapsAgreeWithSampledVolumes) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> u(-1, 1), pos(-1.5f, 1.5f), size(0.3f, 1.2f);
  const auto randomShape = [&](int kind) {
    physics::Shape s;
    s.kind = static_cast<physics::Shape::Kind>(kind);
    s.center = {pos(rng), pos(rng), pos(rng)};
    const Quaternion q = Quaternion::Euler(u(rng) * 180, u(rng) * 180, u(rng) * 180);
    for (int i = 0; i < 3; ++i) s.axis[i] = q * (i == 0 ? Vector3::right() : i == 1 ? Vector3::up() : Vector3::forward());
    s.half = {size(rng), size(rng), size(rng)};
    s.radius = size(rng) / 2;
    s.p0 = s.center - s.axis[0] * size(rng);
    s.p1 = s.center + s.axis[0] * size(rng);
    return s;
  };
  int disagreements = 0, overlaps = 0;
  for (int i = 0; i < 300; ++i) {
    // The two indexes run through all nine pairs of kinds in nine rounds: i = 5 gives kinds 2 and
    // 1.
    const physics::Shape a = randomShape(i % 3), b = randomShape((i / 3) % 3);
    bool sampled = false;
    // A shared point must lie in A, so sampling A's bounds is enough; (u + 1) / 2 maps −1..1 onto
    // 0..1 along an axis.
    const physics::Aabb box = a.bounds();
    for (int k = 0; k < 4000 && !sampled; ++k) {
      const Vector3 p{box.lo.x + (box.hi.x - box.lo.x) * (u(rng) + 1) / 2, box.lo.y + (box.hi.y - box.lo.y) * (u(rng) + 1) / 2,
                      box.lo.z + (box.hi.z - box.lo.z) * (u(rng) + 1) / 2};
      sampled = physics::ContainsPoint(a, p) && physics::ContainsPoint(b, p);
    }
    const bool exact = physics::Overlap(a, b);
    EXPECT_EQ(exact, physics::Overlap(b, a));
    // The check is one-sided: a shared sample proves overlap, but finding none in 4000 tries
    // proves nothing, so those cases are counted and just their total is limited.
    if (sampled) {
      EXPECT_TRUE(exact) << "sampled overlap missed, pair " << i;
      ++overlaps;
    } else if (exact) {
      ++disagreements;  // sampling can miss thin overlaps
    }
  }
  // Without enough real overlaps the loop would pass while testing little, so more than 50 are
  // required.
  EXPECT_GT(overlaps, 50);
  EXPECT_LT(disagreements, 30);
}

}  // namespace
}  // namespace phystest
