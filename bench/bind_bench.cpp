// The binding registry's pass: the time LuaBinder::Bind takes to register every class binding
// and callback constructor registered so far into a fresh state (the state's own creation is
// not timed). The counters show how much the pass registered.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Log.h"
#include "script_host/LuaBinder.h"
#include "script_runtime/LuaState.h"

namespace {

void BM_BindPass(benchmark::State& st) {
  // The pass logs one line; keep the log quiet while timing.
  const engine::Log::Token quiet = engine::Log::Subscribe([](engine::LogLevel, std::string_view) {});
  hostcore::LuaBinder::Stats stats;
  for (auto _ : st) {
    st.PauseTiming();
    auto state = std::make_unique<script::LuaState>();
    st.ResumeTiming();
    stats = hostcore::LuaBinder::Bind(*state);
    st.PauseTiming();
    state.reset();
    st.ResumeTiming();
  }
  engine::Log::Unsubscribe(quiet);
  st.counters["classes"] = stats.classes;
  st.counters["constructors"] = stats.constructors;
  st.counters["modules"] = stats.modulesOpened;
}
BENCHMARK(BM_BindPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
