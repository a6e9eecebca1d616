// The collision world beside Bullet's collision world (btCollisionWorld with its dynamic AABB
// tree broadphase): nearest rays and sphere sweeps over 1,000 and 10,000 static colliders, and
// one step of 1,000 moving triggers. Both worlds hold the same spheres and boxes.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Physics.h"

namespace {

using engine::Vector3;

// Times the same queries and steps on two collision worlds filled from one list of placed shapes.
// A seeded generator makes the list; Ours turns each entry into an engine node with a collider,
// Theirs into a Bullet object, before timing starts. The query benchmarks cycle through seeded
// rays, and the step benchmarks swing the shapes around their listed positions. Hit and pair
// counters go out with the timings to show how much each side found. For a sphere, size is the
// radius; for a box, the full edge.
struct Placed {
  Vector3 at;
  float size;
  bool sphere;
};

// The cube's half-width grows with the cube root of n to keep the density constant: 100 for 1,000
// shapes, about 215 for 10,000, so 8,000 cubic units per shape in both. Equal arguments give equal
// scenes, which lets each side build its own copy.
std::vector<Placed> Scene(int n, unsigned seed) {
  std::mt19937 rng(seed);
  const float extent = 10 * std::cbrt(float(n));
  std::uniform_real_distribution<float> pos(-extent, extent), size(0.5f, 2.0f);
  std::vector<Placed> out;
  for (int i = 0; i < n; ++i) out.push_back({{pos(rng), pos(rng), pos(rng)}, size(rng), i % 2 == 0});
  return out;
}

struct Ours {
  engine::Engine eng;
  std::vector<engine::Node*> nodes;
  explicit Ours(const std::vector<Placed>& scene, bool trigger = false) {
    for (const Placed& p : scene) {
      engine::Node* n = engine::Node::New("c");
      n->transform()->SetPosition(p.at);
      if (p.sphere) {
        auto* s = n->AddComponent<engine::SphereCollider>();
        s->SetRadius(p.size);
        s->SetIsTrigger(trigger);
      } else {
        auto* b = n->AddComponent<engine::BoxCollider>();
        b->SetSize({p.size, p.size, p.size});
        b->SetIsTrigger(trigger);
      }
      nodes.push_back(n);
    }
  }
};

struct Theirs {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  // Built from the addresses of the three members above, so they must stay declared before it.
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  explicit Theirs(const std::vector<Placed>& scene) {
    for (const Placed& p : scene) {
      // btBoxShape takes half extents, hence the division: an edge of 2 becomes 1 on each axis.
      if (p.sphere) shapes.push_back(std::make_unique<btSphereShape>(p.size));
      else shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size, p.size, p.size) / 2));
      auto o = std::make_unique<btCollisionObject>();
      // The object keeps a bare pointer. The shape lives on the heap behind its unique_ptr, so
      // growth of the vector doesn't move it.
      o->setCollisionShape(shapes.back().get());
      btTransform t;
      t.setIdentity();
      t.setOrigin({p.at.x, p.at.y, p.at.z});
      o->setWorldTransform(t);
      // Must follow setWorldTransform, because adding the object computes its broadphase box from
      // the transform it has at that moment.
      world.addCollisionObject(o.get());
      objects.push_back(std::move(o));
    }
    world.updateAabbs();
    // Finds the starting pairs here, which keeps that first pass out of the timed loops.
    world.performDiscreteCollisionDetection();
  }
};

std::vector<std::pair<Vector3, Vector3>> Rays(int n, int count) {
  std::mt19937 rng(7);
  const float extent = 10 * std::cbrt(float(n));
  std::uniform_real_distribution<float> pos(-extent, extent);
  std::vector<std::pair<Vector3, Vector3>> out;
  for (int i = 0; i < count; ++i) {
    const Vector3 a{pos(rng), pos(rng), pos(rng)}, b{pos(rng), pos(rng), pos(rng)};
    out.push_back({a, (b - a).normalized()});
  }
  return out;
}

void BM_RayOurs(benchmark::State& state) {
  const int n = int(state.range(0));
  Ours ours(Scene(n, 1));
  const auto rays = Rays(n, 256);
  // Long enough to leave the cube from any origin: for n = 1,000 the diagonal is about 346 and the
  // ray 400.
  const float length = 40 * std::cbrt(float(n));
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto& r = rays[i++ % rays.size()];
    hits += engine::Physics::Raycast(engine::Ray{r.first, r.second}, length).has_value();
  }
  state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

void BM_RayBullet(benchmark::State& state) {
  const int n = int(state.range(0));
  Theirs theirs(Scene(n, 1));
  const auto rays = Rays(n, 256);
  const float length = 40 * std::cbrt(float(n));
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto& r = rays[i++ % rays.size()];
    const btVector3 from(r.first.x, r.first.y, r.first.z);
    const btVector3 to = from + btVector3(r.second.x, r.second.y, r.second.z) * length;
    // Made anew for each ray, since it holds the closest hit so far and would cut the next ray
    // short.
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    theirs.world.rayTest(from, to, cb);
    hits += cb.hasHit();
  }
  state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

void BM_SweepOurs(benchmark::State& state) {
  const int n = int(state.range(0));
  Ours ours(Scene(n, 1));
  const auto rays = Rays(n, 256);
  const float length = 10 * std::cbrt(float(n));
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto& r = rays[i++ % rays.size()];
    hits += engine::Physics::SphereSweep(r.first, 1, r.second, length).size();
  }
  state.counters["hits/sweep"] = double(hits) / double(state.iterations());
}

// Every hit along the sweep, as ours gives them.
struct AllConvex : btCollisionWorld::ConvexResultCallback {
  int count = 0;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override {
    ++count;
    // Bullet clips the rest of the sweep to the returned fraction. Nothing here lowers the field
    // from its initial 1, so farther hits are still reported.
    return m_closestHitFraction;
  }
};

void BM_SweepBullet(benchmark::State& state) {
  const int n = int(state.range(0));
  Theirs theirs(Scene(n, 1));
  const auto rays = Rays(n, 256);
  const float length = 10 * std::cbrt(float(n));
  btSphereShape probe(1);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto& r = rays[i++ % rays.size()];
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin({r.first.x, r.first.y, r.first.z});
    const Vector3 end = r.first + r.second * length;
    to.setOrigin({end.x, end.y, end.z});
    AllConvex cb;
    theirs.world.convexSweepTest(&probe, from, to, cb);
    hits += std::size_t(cb.count);
  }
  state.counters["hits/sweep"] = double(hits) / double(state.iterations());
}

// 1,000 triggers, each moved a little every step, in a space where a few touch.
void BM_StepOurs(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto scene = Scene(n, 3);
  Ours ours(scene, true);
  engine::Time::SetFixedDeltaTime(0.02f);
  float t = 0;
  for (auto _ : state) {
    // The offset is added to the start position, not the last one, so each shape swings within 1
    // unit on x and never drifts. Adding k gives the shapes different phases.
    t += 0.02f;
    for (std::size_t k = 0; k < ours.nodes.size(); ++k)
      ours.nodes[k]->transform()->SetPosition(scene[k].at + Vector3{std::sin(t + k), 0, 0});
    engine::physics::CollisionWorld::Of(false).Step(0.02f);
  }
  state.counters["pairs"] = double(engine::physics::CollisionWorld::Of(false).pairCount());
}

void BM_StepBullet(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto scene = Scene(n, 3);
  Theirs theirs(scene);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (std::size_t k = 0; k < theirs.objects.size(); ++k) {
      const Vector3 p = scene[k].at + Vector3{std::sin(t + k), 0, 0};
      theirs.objects[k]->getWorldTransform().setOrigin({p.x, p.y, p.z});
    }
    // Refreshes the boxes from the moved transforms before looking for pairs, so the loop needs no
    // updateAabbs call.
    theirs.world.performDiscreteCollisionDetection();
  }
  // A manifold belongs to a pair from the broadphase and may hold no contact point, so this can
  // include pairs that don't touch.
  state.counters["pairs"] = double(theirs.world.getDispatcher()->getNumManifolds());
}

}  // namespace

BENCHMARK(BM_RayOurs)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RayBullet)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SweepOurs)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SweepBullet)->Arg(1000)->Arg(10000);
BENCHMARK(BM_StepOurs)->Arg(1000);
BENCHMARK(BM_StepBullet)->Arg(1000);
BENCHMARK_MAIN();
