// The engine frame beside its floors, at 10^3, 10^4 and 10^5 nodes: Engine::Step with one
// update-only behaviour per node beside a bare loop of virtual calls over as many heap
// objects; Engine::Step with one routine per node (on a behaviour without frame hooks) beside
// a bare loop resuming as many C++20 coroutines; and tearing down an engine holding 10^3 and
// 10^5 root nodes. Items are behaviours, routines or roots, so items/s compare per element.
// The frame benchmarks draw into a 1x1 screen: the software clear of a full screen costs more
// than 10^4 behaviours and is no part of the dispatch (BM_StepEmpty shows it).

#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Screen.h"

namespace {

class Counter : public engine::Behaviour {
 public:
  explicit Counter(long* sink) : sink_(sink) {}

 protected:
  void Update() override { ++*sink_; }

 private:
  long* sink_;
};

// No frame hooks: after the first frame the passes skip it, leaving only its routine.
class RoutineHost : public engine::Behaviour {};

// One frame of an engine without nodes, at the default screen size and at 1x1.
void BM_StepEmpty(benchmark::State& state) {
  engine::Engine engine;
  if (state.range(0) == 1) engine::Screen::SetResolution(1, 1, false);
  for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_StepEmpty)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StepUpdateDispatch(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::Screen::SetResolution(1, 1, false);
  long sink = 0;
  for (int i = 0; i < count; ++i) engine::Node::New("n")->AddComponent<Counter>(&sink);
  engine.Step(1.0f / 60);  // Start runs once, outside the measurement
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepUpdateDispatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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
  const auto count = static_cast<int>(state.range(0));
  long sink = 0;
  std::vector<std::unique_ptr<Base>> objects;
  for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<Leaf>(&sink));
  for (auto _ : state) {
    for (auto& o : objects) o->Update();
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FloorVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

engine::Routine EveryFrame(long* sink) {
  for (;;) {
    co_await engine::NextFrame{};
    ++*sink;
  }
}

void BM_StepRoutines(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::Screen::SetResolution(1, 1, false);
  long sink = 0;
  for (int i = 0; i < count; ++i)
    engine::Node::New("n")->AddComponent<RoutineHost>()->StartRoutine(EveryFrame(&sink));
  engine.Step(1.0f / 60);
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The least a frame-stepped routine costs: resuming its coroutine, which bumps a counter and
// suspends again.
struct BareTask {
  struct promise_type {
    BareTask get_return_object() { return BareTask{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {}
  };
  explicit BareTask(std::coroutine_handle<promise_type> h) : handle(h) {}
  BareTask(BareTask&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  ~BareTask() {
    if (handle) handle.destroy();
  }
  std::coroutine_handle<promise_type> handle;
};

BareTask BareEveryFrame(long* sink) {
  for (;;) {
    co_await std::suspend_always{};
    ++*sink;
  }
}

void BM_FloorCoroutineLoop(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  long sink = 0;
  std::vector<BareTask> tasks;
  tasks.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    tasks.push_back(BareEveryFrame(&sink));
    tasks.back().handle.resume();  // to its first suspension, as StartRoutine does
  }
  for (auto _ : state) {
    for (auto& t : tasks) t.handle.resume();
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FloorCoroutineLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Destroying an engine whose scene holds `count` roots, each with one behaviour (OnDisable
// and OnDestroy run for every one). The scene is built outside the measurement.
void BM_TeardownRoots(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  long sink = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::Engine>();
    for (int i = 0; i < count; ++i) engine::Node::New("n")->AddComponent<Counter>(&sink);
    engine->Step(1.0f / 60);
    state.ResumeTiming();
    engine.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TeardownRoots)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
