// Per-frame cost of Engine::Step with 10,000 nodes, each carrying one behaviour.
// The floor is a bare loop of virtual calls over the same objects.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace {

constexpr int kNodes = 10000;

class Counter : public engine::Behaviour {
 public:
  explicit Counter(long* sink) : sink_(sink) {}
  void Tick() { ++*sink_; }

 protected:
  void Update() override { Tick(); }

 private:
  long* sink_;
};

void BM_StepUpdateDispatch(benchmark::State& state) {
  engine::Engine engine;
  long sink = 0;
  for (int i = 0; i < kNodes; ++i) engine::Node::New("n")->AddComponent<Counter>(&sink);
  engine.Step(1.0f / 60);  // Start runs once, outside the measurement
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_StepUpdateDispatch)->Unit(benchmark::kMicrosecond);

engine::Routine EveryFrame(long* sink) {
  for (;;) {
    co_await engine::NextFrame{};
    ++*sink;
  }
}

void BM_StepRoutinePerNode(benchmark::State& state) {
  engine::Engine engine;
  long sink = 0;
  for (int i = 0; i < kNodes; ++i) {
    auto* c = engine::Node::New("n")->AddComponent<Counter>(&sink);
    c->StartRoutine(EveryFrame(&sink));
  }
  engine.Step(1.0f / 60);
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_StepRoutinePerNode)->Unit(benchmark::kMicrosecond);

// What any dispatcher costs at least: one virtual call per object through a pointer list.
struct Base {
  virtual ~Base() = default;
  virtual void Update() = 0;
};
struct Leaf : Base {
  long* sink;
  explicit Leaf(long* s) : sink(s) {}
  void Update() override { ++*sink; }
};

void BM_FloorVirtualLoop(benchmark::State& state) {
  long sink = 0;
  std::vector<std::unique_ptr<Base>> objects;
  for (int i = 0; i < kNodes; ++i) objects.push_back(std::make_unique<Leaf>(&sink));
  for (auto _ : state) {
    for (auto& o : objects) o->Update();
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_FloorVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
