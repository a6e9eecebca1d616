// The tweening library's pass beside tweeny and a bare ease-and-lerp loop: 10,000 running
// tweens of three floats with the out-quadratic ease, one step each per iteration. Transform
// tweens and making-and-completing 10,000 tweens are reported beside.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

#if __has_include(<tweeny/tweeny.h>)
#include <tweeny/tweeny.h>
// Set only when the header is found, so the benchmark also builds without the library, minus that
// one case.
#define HALL_HAVE_TWEENY 1
#endif

namespace {

constexpr int kCount = 10000;
constexpr float kDt = 1.0f / 60;
constexpr float kLong = 1e6f;  // they keep running through every iteration

namespace tw = engine::tween;

void BM_TweenPassValue3(benchmark::State& state) {
  engine::Engine engine;
  std::vector<engine::Vector3> values(kCount);
  for (int i = 0; i < kCount; ++i) {
    // The tween's lambdas keep this raw pointer, so `values` has its full size from the start and
    // must not grow afterwards.
    engine::Vector3* v = &values[static_cast<size_t>(i)];
    // The manual update kind leaves these tweens to the direct Update call in the loop; the engine
    // is not stepped here.
    tw::To([v] { return *v; }, [v](const engine::Vector3& x) { *v = x; }, engine::Vector3(1, 2, 3), kLong)
        ->SetEase(static_cast<int>(tw::Ease::kOutQuad))
        .SetUpdate(tw::UpdateKind::kManual);
  }
  for (auto _ : state) {
    tw::Tweens::Update(kDt, kDt);
    benchmark::DoNotOptimize(values.data());
  }
  // Counts one item per tween and pass, so the rate reads as tweens per second and compares across
  // the cases.
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenPassValue3)->Unit(benchmark::kMicrosecond);

#ifdef HALL_HAVE_TWEENY
void BM_TweenyStep(benchmark::State& state) {
  using T = tweeny::tween<float, float, float>;
  std::vector<T> tweens;
  tweens.reserve(kCount);
  for (int i = 0; i < kCount; ++i)
    tweens.push_back(tweeny::from(0.f, 0.f, 0.f).to(1.f, 2.f, 3.f).during(static_cast<int>(kLong)).via(tweeny::easing::quadraticOut));
  std::vector<engine::Vector3> values(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      // An integer argument steps in the tween's duration units, where a float would mean a share
      // of the whole. Taken as milliseconds, 16 is close to kDt, and the 1,000,000 units last for
      // 62,500 steps.
      const auto v = tweens[static_cast<size_t>(i)].step(16);
      values[static_cast<size_t>(i)] = {std::get<0>(v), std::get<1>(v), std::get<2>(v)};
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenyStep)->Unit(benchmark::kMicrosecond);
#endif

// The floor: the same arithmetic with nothing around it.
void BM_BareEaseLerp(benchmark::State& state) {
  struct Item {
    engine::Vector3 start, change;
    // A double, because near 1e6 neighbouring floats are 0.0625 apart and adding 1/60 would change
    // nothing.
    double elapsed;
    float duration;
  };
  std::vector<Item> items(kCount, Item{{0, 0, 0}, {1, 2, 3}, 0, kLong});
  std::vector<engine::Vector3> values(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      Item& it = items[static_cast<size_t>(i)];
      it.elapsed += kDt;
      const float t = static_cast<float>(it.elapsed) / it.duration;
      // The out-quadratic ease in closed form: t = 0.5 gives 0.75, which puts the value at (0.75,
      // 1.5, 2.25).
      const float e = t * (2 - t);
      values[static_cast<size_t>(i)] = it.start + it.change * e;
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BareEaseLerp)->Unit(benchmark::kMicrosecond);

void BM_TweenPassTransforms(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < kCount; ++i) {
    engine::Node* n = engine::Node::New("n");
    // Each tween moves a node of its own, so this pass adds the cost of writing through a
    // Transform to that of the plain values.
    tw::LocalMove(n->transform(), {1, 2, 3}, kLong)->SetUpdate(tw::UpdateKind::kManual);
  }
  for (auto _ : state) tw::Tweens::Update(kDt, kDt);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenPassTransforms)->Unit(benchmark::kMicrosecond);

// 10,000 tweens made, completed by one frame's pass and freed at its end.
void BM_MakeAndComplete(benchmark::State& state) {
  engine::Engine engine;
  float value = 0;
  // The tweens have zero duration and no manual update kind, so the single engine step completes
  // them. Each iteration thus starts without the last one's tweens, and the count does not pile
  // up.
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i)
      tw::To([&value] { return value; }, [&value](const float& x) { value = x; }, 1.0f, 0);
    engine.Step(kDt);
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MakeAndComplete)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
